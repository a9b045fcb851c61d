/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending their values and
 * tangents with the cubic Hermite basis. The search is binary, so the constructor and AddKey both
 * keep the keys sorted by time.
 */
#include "host/time/Curve.h"

#include <algorithm>

namespace host {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void Curve::AddKey(Keyframe key) {
    // A key goes after those with an equal time, the same order the stable sort gives.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes over time, so dt scales them to t's 0 to 1 range. Linear(0, 0, 2, 10) at
    // 1: 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace host
