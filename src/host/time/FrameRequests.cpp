/*
 * Folds wake-up requests into one minimum; Next asks for the current game time, which is already
 * due when Take returns it.
 */
#include "host/time/FrameRequests.h"

#include <algorithm>

#include "host/time/Clock.h"

namespace host {

namespace {
double earliest = FrameRequests::kNone;
}

void FrameRequests::Next() {
    earliest = std::min(earliest, Time::Now());
}

void FrameRequests::At(double gameTime) {
    earliest = std::min(earliest, gameTime);
}

double FrameRequests::Take() {
    double t = earliest;
    earliest = kNone;
    return t;
}

}  // namespace host
