#pragma once
// Easing formulas shared by the tween records and by any code that eases by hand.
// t is progress in 0..1; the results are exact at both ends.

namespace Larkspur {

// Slow start: t cubed.
constexpr float EaseIn(float t) {
    return t * t * t;
}

// Slow finish: the mirror image of EaseIn.
constexpr float EaseOut(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace Larkspur
