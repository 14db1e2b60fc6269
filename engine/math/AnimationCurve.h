#pragma once
// A curve of keys over time, evaluated by cubic Hermite interpolation between
// neighbouring keys and held flat at the first and last value outside them. The
// first-person camera's head bob and field-of-view kick are such curves.
#include <vector>

namespace nh::math {

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key from the left
    float outTangent = 0.f;  // slope leaving the key to the right
};

// A point of a curve whose tangents are worked out (see AnimationCurve::smooth).
struct CurvePoint {
    float time = 0.f;
    float value = 0.f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys whose time or value is not finite are dropped.
    // An infinite tangent holds the left key's value up to the next key (a step).
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A curve through the points with smooth tangents: each inner key's slope is the
    // slope between its two neighbours, each end key's the slope to its one
    // neighbour. A single point gives a flat curve.
    static AnimationCurve smooth(const std::vector<CurvePoint>& points);

    // The curve's value at time t; 0 for a curve without keys.
    float evaluate(float t) const;
    float operator()(float t) const { return evaluate(t); }

    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // Time of the last key; 0 without keys.
    float lastKeyTime() const;

private:
    std::vector<CurveKey> keys_;
};

}  // namespace nh::math
