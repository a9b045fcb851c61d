#pragma once
// A keyframed curve: cubic Hermite segments between keys with in and out tangents (slopes),
// clamped to the first and last key outside their range, as engines' animation curves are.
#include <vector>

namespace host {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe key);
    bool Empty() const { return keys_.empty(); }

    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace host
