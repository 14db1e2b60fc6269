/*
 * Scales the capsule; worldShape takes its sizes from shapeKey, so both agree. Radius 0.5 under
 * scale (2, 1, 3) becomes 1.5.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace nh {

ShapeKey CapsuleCollider::shapeKey(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    return {ShapeType::Capsule, {std::abs(radius) * std::max(s.x, s.z), std::abs(height) * s.y, 0.f}, 0};
}

ShapeDesc CapsuleCollider::worldShape(const glm::vec3& scale) const {
    const ShapeKey k = shapeKey(scale);
    return ShapeDesc::capsule(k.dims.x, k.dims.y);
}

}  // namespace nh
