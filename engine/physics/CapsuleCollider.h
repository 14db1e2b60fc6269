#pragma once
#include "engine/physics/Collider.h"

namespace nh {

// Stands along the object's y axis; the height includes both caps. The radius is
// scaled by the larger of the x and z scales, the height by the y scale.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;

    ShapeKey shapeKey(const glm::vec3& scale) const override;
    ShapeDesc worldShape(const glm::vec3& scale) const override;
};

}  // namespace nh
