#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

// Between keys k0 and k1 with s = (t - t0) / (t1 - t0) the value is the cubic
// Hermite form
//   h00(s) v0 + h10(s) dt m0 + h01(s) v1 + h11(s) dt m1
// where m0 is k0's out-tangent and m1 is k1's in-tangent, both slopes per unit of
// time (hence the dt factor).

namespace nh::math {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) {
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [](const CurveKey& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); }),
               keys.end());
    for (CurveKey& k : keys) {
        if (std::isnan(k.inTangent)) k.inTangent = 0.f;
        if (std::isnan(k.outTangent)) k.outTangent = 0.f;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::smooth(const std::vector<CurvePoint>& pointsIn) {
    std::vector<CurvePoint> points;
    points.reserve(pointsIn.size());
    for (const CurvePoint& p : pointsIn)
        if (std::isfinite(p.time) && std::isfinite(p.value)) points.push_back(p);
    std::stable_sort(points.begin(), points.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.time < b.time; });

    auto slope = [](const CurvePoint& a, const CurvePoint& b) {
        const float dt = b.time - a.time;
        return dt > 0.f ? (b.value - a.value) / dt : 0.f;
    };
    std::vector<CurveKey> keys;
    keys.reserve(points.size());
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        float tangent = 0.f;
        if (n >= 2) {
            const CurvePoint& prev = points[i == 0 ? 0 : i - 1];
            const CurvePoint& next = points[i + 1 == n ? n - 1 : i + 1];
            tangent = slope(prev, next);
        }
        keys.push_back({points[i].time, points[i].value, tangent, tangent});
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::lastKeyTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (t >= keys_.back().time) return keys_.back().value;

    // First key whose time is above t; t lies in [k0.time, k1.time).
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *it;
    const CurveKey& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.f)) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace nh::math
