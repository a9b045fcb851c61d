#pragma once
// The small enumerations and callback types the ad manager and its network handlers share.
#include <cstdint>
#include <string>

#include "host/scene/Callback.h"

namespace Larkspur {

// Per ad kind, in a network handler. No handler of the game enters Wait; show requests still
// answer it.
enum class AdState : int32_t { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };

enum class ConsentType : int32_t { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

enum class UserLocation : int32_t { Unknown = 0, InEEA = 1, NotInEEA = 2 };

const char* AdStateName(AdState state);
const char* ConsentTypeName(ConsentType consent);
const char* UserLocationName(UserLocation location);

// Raising one with no subscribers does nothing.
using AdEvent = host::Callback<>;
using RewardAdGrantedEvent = host::Callback<std::string, double>;

}  // namespace Larkspur
