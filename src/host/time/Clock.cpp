/*
 * Keeps game time in one static state that Advance moves and the getters read without a lock; the
 * steady clock feeds only RealtimeSinceStartup.
 */
#include "host/time/Clock.h"

#include <chrono>

namespace host {

namespace {
struct ClockState {
    double now = 0;
    float dt = 0;
    uint64_t frames = 0;
};
ClockState& State() {
    static ClockState state;
    return state;
}
const auto kStart = std::chrono::steady_clock::now();
}  // namespace

double Time::Now() {
    return State().now;
}
float Time::DeltaTime() {
    return State().dt;
}
uint64_t Time::FrameCount() {
    return State().frames;
}
double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::Advance(float dt) {
    auto& s = State();
    s.dt = dt;
    s.now += dt;
    ++s.frames;
}

void Time::Reset() {
    // kStart is left alone, so real time keeps counting across resets.
    State() = ClockState{};
}

}  // namespace host
