#pragma once
// Frames that showed something new: drawn by a window, or (headless) the frames a window would
// have drawn. Read by the script driver's dump.
#include <cstdint>

namespace host {

class FrameStats {
public:
    static uint64_t DrawnFrames();
    static void CountDrawnFrame();
};

}  // namespace host
