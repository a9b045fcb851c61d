#pragma once
// Game time: advanced only by the frame loop, so headless runs are repeatable.
#include <cstdint>

namespace host {

class Time {
public:
    static double Now();           // seconds of game time since the scene started
    static float DeltaTime();      // seconds of the current frame
    static uint64_t FrameCount();  // frames ticked so far
    // Real time, for measurements only (never for game logic).
    static double RealtimeSinceStartup();

    // The frame loop's hook.
    static void Advance(float dt);
    static void Reset();
};

}  // namespace host
