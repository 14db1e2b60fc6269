/*
 * Derives the shape key and the world shape from one scaled radius, so the two agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {
float scaled(float radius, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}
}  // namespace

ShapeKey SphereCollider::shapeKey(const glm::vec3& scale) const {
    return {ShapeType::Sphere, glm::vec3(scaled(radius, scale)), 0};
}

ShapeDesc SphereCollider::worldShape(const glm::vec3& scale) const { return ShapeDesc::sphere(scaled(radius, scale)); }

}  // namespace nh
