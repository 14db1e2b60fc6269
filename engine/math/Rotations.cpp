#include "engine/math/Rotations.h"

#include "engine/math/Euler.h"
#include "engine/math/Vectors.h"

#include <algorithm>
#include <cmath>

// The angle between two rotations is read from the relative turn q = a^-1 b as
// 2 atan2(|q.xyz|, |q.w|): unlike 2 acos(|dot|) it stays accurate for small angles,
// which matters to callers that stop once within a degree of their goal.

namespace nh::math {
namespace {

constexpr float kTiny = 1e-6f;

glm::quat unit(const glm::quat& q) {
    const float len = glm::length(q);
    if (!(len > kTiny) || !std::isfinite(len)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return q / len;
}

// Any unit vector square to the unit vector v.
glm::vec3 perpendicular(const glm::vec3& v) {
    const glm::vec3 other = std::abs(v.y) < 0.9f ? kUp : kRight;
    return glm::normalize(glm::cross(other, v));
}

}  // namespace

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    const float len = glm::length(axis);
    if (!(len > kTiny) || !std::isfinite(len)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    const glm::quat q = glm::conjugate(unit(a)) * unit(b);
    const float s = glm::length(glm::vec3(q.x, q.y, q.z));
    return glm::degrees(2.f * std::atan2(s, std::abs(q.w)));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const glm::quat a = unit(from);
    const glm::quat b = unit(to);
    const float angle = angleBetween(a, b);
    if (angle <= 0.f) return b;
    if (!(maxDegrees > 0.f)) return a;
    if (maxDegrees >= angle) return b;
    return slerp(a, b, maxDegrees / angle);
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (!(lf > kTiny) || !(lt > kTiny) || !std::isfinite(lf) || !std::isfinite(lt))
        return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 f = from / lf;
    const glm::vec3 t = to / lt;
    const float d = glm::dot(f, t);
    if (d < -1.f + 1e-6f) return glm::angleAxis(glm::pi<float>(), perpendicular(f));
    // Half-way quaternion: (1 + d, f x t) normalised is the turn by acos(d).
    const glm::vec3 c = glm::cross(f, t);
    return unit(glm::quat(1.f + d, c.x, c.y, c.z));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float lf = glm::length(forward);
    if (!(lf > kTiny) || !std::isfinite(lf)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 f = forward / lf;
    const glm::vec3 side = glm::cross(up, f);  // +x for up +y, forward +z
    const float ls = glm::length(side);
    if (!(ls > kTiny) || !std::isfinite(ls)) return fromToRotation(kForward, f);
    const glm::vec3 r = side / ls;
    const glm::vec3 u = glm::cross(f, r);
    return unit(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat nlerp(const glm::quat& aIn, const glm::quat& bIn, float t) {
    t = clamp01(t);
    const glm::quat a = unit(aIn);
    glm::quat b = unit(bIn);
    if (glm::dot(a, b) < 0.f) b = -b;
    return unit(a * (1.f - t) + b * t);
}

glm::quat slerp(const glm::quat& aIn, const glm::quat& bIn, float t) {
    t = clamp01(t);
    const glm::quat a = unit(aIn);
    glm::quat b = unit(bIn);
    float d = glm::dot(a, b);
    if (d < 0.f) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) return unit(a * (1.f - t) + b * t);  // nearly equal: the chord is the arc
    const float theta = std::acos(std::min(d, 1.f));
    const float s = std::sin(theta);
    return unit(a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace nh::math
