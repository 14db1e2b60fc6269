/*
 * Scales the box: the key holds full edge lengths, the shape half of them.
 */
#include "engine/physics/BoxCollider.h"

namespace nh {

ShapeKey BoxCollider::shapeKey(const glm::vec3& scale) const { return {ShapeType::Box, glm::abs(size * scale), 0}; }

ShapeDesc BoxCollider::worldShape(const glm::vec3& scale) const { return ShapeDesc::box(glm::abs(size * scale) * 0.5f); }

}  // namespace nh
