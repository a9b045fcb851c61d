/*
 * Maps a fraction to the angles of two half rings, starting empty on Awake.
 */
#include "framework/widgets/ProgressRing.h"

#include <algorithm>

#include "host/scene/Node.h"

namespace Larkspur {

namespace {
void TurnTo(host::Node* half, float degrees) {
    if (half != nullptr) half->Transform().localEulerAngles.z = degrees;
}
}  // namespace

void ProgressRing::Awake() {
    SetProgress(0);
}

void ProgressRing::SetProgress(float percent) {
    // Progress 0.25 puts the first half at 90 and leaves the second at 180; 0.75 gives 0 and 90.
    TurnTo(firstHalf, 180 * (1 - std::clamp(2 * percent, 0.0f, 1.0f)));
    TurnTo(secondHalf, 180 * (1 - std::clamp(2 * percent - 1, 0.0f, 1.0f)));
}

}  // namespace Larkspur
