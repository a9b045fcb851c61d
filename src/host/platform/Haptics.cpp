/*
 * Holds the installed vibrator and motion preference, replaced together by each Install.
 */
#include "host/platform/Haptics.h"

#include <utility>

namespace host {

namespace {
Haptics::Vibrator vibrator;
bool reducedMotion = false;
}  // namespace

void Haptics::Install(Vibrator given, bool prefersReducedMotion) {
    vibrator = std::move(given);
    reducedMotion = prefersReducedMotion;
}

bool Haptics::Available() {
    return static_cast<bool>(vibrator);
}

bool Haptics::PrefersReducedMotion() {
    return reducedMotion;
}

void Haptics::Vibrate(int milliseconds) {
    // The emptiness test matters: calling an empty std::function throws. Zero and negative
    // durations are dropped.
    if (vibrator && milliseconds > 0) vibrator(milliseconds);
}

}  // namespace host
