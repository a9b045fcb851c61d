#pragma once
// What a frame loop that rests while nothing changes must still wake for, besides input and
// work posted from other threads: an animation asks for the next frame while it plays, a timer
// for a moment of game time. The loop takes the earliest request after every frame.
#include <limits>

namespace host {

class FrameRequests {
public:
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    // Main thread. The next frame must run.
    static void Next();
    // The first frame at or after `gameTime` (seconds of Time::Now) must run.
    static void At(double gameTime);

    // The loop: the earliest requested game time (kNone for none), clearing the requests.
    static double Take();
};

}  // namespace host
