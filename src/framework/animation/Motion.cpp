/*
 * Holds the process-wide reduced motion flag, off until SetReduced changes it.
 */
#include "framework/animation/Motion.h"

namespace Larkspur::Motion {

namespace {
bool reduced = false;
}

bool Reduced() {
    return reduced;
}

void SetReduced(bool on) {
    reduced = on;
}

}  // namespace Larkspur::Motion
