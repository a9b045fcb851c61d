/*
 * Counts drawn frames for the whole process, starting from zero.
 */
#include "host/render/FrameStats.h"

namespace host {

namespace {
uint64_t drawnFrames = 0;
}

uint64_t FrameStats::DrawnFrames() {
    return drawnFrames;
}
void FrameStats::CountDrawnFrame() {
    ++drawnFrames;
}

}  // namespace host
