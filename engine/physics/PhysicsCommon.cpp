/*
 * Builds shape descriptions; each factory sets the type and the fields that type uses, leaving the
 * others at their defaults.
 */
#include "engine/physics/PhysicsCommon.h"

#include <utility>

namespace nh {

ShapeDesc ShapeDesc::box(const glm::vec3& halfExtents) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    return s;
}

ShapeDesc ShapeDesc::sphere(float radius) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}

ShapeDesc ShapeDesc::capsule(float radius, float height) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

ShapeDesc ShapeDesc::mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    // The lists arrive by value and are moved on, so a caller that moves its own in copies no
    // triangles.
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

}  // namespace nh
