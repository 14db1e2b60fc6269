#pragma once
// Euler angles in degrees with the engine's conventions: y up, +z forward, +x right;
// a rotation from angles (x, y, z) applies z first, then x, then y. Angles read
// back from a rotation lie in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh::math {

glm::quat fromEuler(const glm::vec3& degrees);
glm::vec3 toEuler(const glm::quat& rotation);

// An angle in degrees wrapped into [0, 360).
float wrapDegrees(float degrees);

// Unit axes of the world.
inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};

}  // namespace nh::math
