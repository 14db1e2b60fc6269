#pragma once
// Rotation helpers on top of GLM quaternions, with the engine's conventions
// (y up, +z forward, +x right, angles in degrees). Every result is a unit
// quaternion; inputs need not be normalised.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh::math {

// A turn of `degrees` about `axis`. A zero axis gives no rotation.
glm::quat angleAxis(float degrees, const glm::vec3& axis);

// The unsigned angle in degrees (0..180) of the turn that takes a onto b.
float angleBetween(const glm::quat& a, const glm::quat& b);

// Turns `from` towards `to` by at most `maxDegrees`, along the shorter way; the
// result is `to` once it is within reach. A negative step counts as no step.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// The rotation that turns +z onto `forward` with its +y as close to `up` as it can.
// A zero or non-finite forward gives no rotation; where up is zero or parallel to
// forward, the shortest turn from +z onto forward is used instead.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f));

// The shortest turn that takes direction `from` onto direction `to`; zero vectors
// give no rotation, opposite ones a half turn about an axis square to `from`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

// Normalised linear interpolation along the shorter way; t is clamped to 0..1.
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);

// Spherical interpolation along the shorter way at constant angular speed; t is
// clamped to 0..1.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace nh::math
