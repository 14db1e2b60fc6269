#pragma once
#include "engine/physics/Collider.h"

namespace nh {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};  // full edge lengths in the object's own frame

    ShapeKey shapeKey(const glm::vec3& scale) const override;
    ShapeDesc worldShape(const glm::vec3& scale) const override;
};

}  // namespace nh
