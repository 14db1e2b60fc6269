#pragma once
#include "engine/physics/Collider.h"

namespace nh {

// Scaled by the largest of the object's scale axes.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeKey shapeKey(const glm::vec3& scale) const override;
    ShapeDesc worldShape(const glm::vec3& scale) const override;
};

}  // namespace nh
