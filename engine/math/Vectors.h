#pragma once
// Scalar and vector helpers used across the engine. Interpolations clamp their
// factor to 0..1 unless their name says otherwise.
#include <glm/glm.hpp>

namespace nh::math {

// The default tolerance of approximately(): relative for large values, absolute
// below 1.
inline constexpr float kApproxTolerance = 1e-5f;

// t limited to 0..1; NaN gives 0.
float clamp01(float t);

// v as an int limited to lo..hi (NaN gives lo): a float cast to int outside the
// int range is undefined, and content sets the floats such counts come from.
int clampToInt(double v, int lo, int hi);

// a + (b - a) * t with t clamped to 0..1.
float lerp(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);

// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
float inverseLerp(float a, float b, float v);

// Moves current towards target by at most maxDelta; reaches target exactly once
// within reach. A negative step counts as no step.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// True when a and b differ by at most tolerance * max(1, |a|, |b|).
bool approximately(float a, float b, float tolerance = kApproxTolerance);
// True when every component is approximately equal.
bool approximately(const glm::vec3& a, const glm::vec3& b, float tolerance = kApproxTolerance);

// Spherical interpolation of two vectors: the direction turns from a's towards b's
// at constant angular speed while the length changes linearly from |a| to |b|; t is
// clamped to 0..1. Parallel vectors and a zero end interpolate linearly; opposite
// ones turn about an axis square to a.
glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t);

// Distance over the ground plane (x and z) between two points.
float groundDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace nh::math
