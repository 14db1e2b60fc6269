/*
 * Interpolates, steps and compares floats and vectors without keeping any state. The
 * interpolations pass their factor through clamp01, so a factor outside the range stops at an end
 * instead of overshooting. Guards written as a negated comparison also catch NaN, because a
 * comparison with NaN is false.
 */
#include "engine/math/Vectors.h"

#include <algorithm>
#include <cmath>

namespace nh::math {
namespace {
constexpr float kTiny = 1e-6f;
}

float clamp01(float t) {
    if (!(t > 0.f)) return 0.f;
    return t < 1.f ? t : 1.f;
}

int clampToInt(double v, int lo, int hi) {
    // Both limits are tested before the cast, so only values strictly between them reach it; the
    // cast drops the fraction, taking 3.9 to 3.
    if (!(v > double(lo))) return lo;
    if (!(v < double(hi))) return hi;
    return static_cast<int>(v);
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    // Returning target itself avoids rounding error at the end: from 2 towards 5 by 2 gives 4,
    // then exactly 5.
    if (std::abs(diff) <= maxDelta) return target;
    if (!(maxDelta > 0.f)) return current;
    return current + (diff > 0.f ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 diff = target - current;
    const float dist = glm::length(diff);
    if (dist <= maxDistance || dist == 0.f) return target;
    if (!(maxDistance > 0.f)) return current;
    return current + diff * (maxDistance / dist);
}

bool approximately(float a, float b, float tolerance) {
    // The floor of 1 keeps the tolerance from vanishing near zero. At 1000 the default tolerance
    // allows a difference of about 0.01.
    const float scale = std::max({1.f, std::abs(a), std::abs(b)});
    return std::abs(a - b) <= tolerance * scale;
}

bool approximately(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return approximately(a.x, b.x, tolerance) && approximately(a.y, b.y, tolerance) &&
           approximately(a.z, b.z, tolerance);
}

glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector this short has no dependable direction to turn from or to, and dividing by its
    // length could blow up.
    if (!(la > kTiny) || !(lb > kTiny)) return a + (b - a) * t;
    const glm::vec3 ua = a / la;
    const glm::vec3 ub = b / lb;
    const float d = std::clamp(glm::dot(ua, ub), -1.f, 1.f);
    const float length = la + (lb - la) * t;
    if (d > 1.f - 1e-6f) return a + (b - a) * t;  // same direction: only the length changes
    glm::vec3 across;  // unit vector square to ua in the plane of the turn
    if (d < -1.f + 1e-6f) {
        // Opposite: every plane through a holds the turn; pick one that does not
        // depend on b's rounding so the path is repeatable.
        const glm::vec3 other = std::abs(ua.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
        across = glm::normalize(other - ua * glm::dot(other, ua));
    } else {
        // Taking away the part of ub along ua leaves the direction of the turn. For nearly
        // opposite vectors that remainder is almost zero, hence the separate branch above.
        across = glm::normalize(ub - ua * d);
    }
    const float angle = std::acos(d) * t;
    // From (2, 0, 0) to (0, 4, 0) at t 0.5 the angle is 45 degrees and the length 3, giving about
    // (2.12, 2.12, 0).
    return (ua * std::cos(angle) + across * std::sin(angle)) * length;
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = b - a;
    d.y = 0.f;
    return glm::length(d);
}

}  // namespace nh::math
