#pragma once
#include <cstdint>

namespace Larkspur::Tanglewire {

// How a pack opens. Any other stored value counts as None: the pack is open.
enum class PackUnlockType : std::int32_t {
    None = 0,
    // Open once the player's star total reaches the pack's unlockStarsAmount.
    Stars = 1,
};

}  // namespace Larkspur::Tanglewire
