#pragma once
// Triangles of a primitive mesh ("cube", "plane", "quad", "sphere", "capsule",
// "cylinder") or triangles set by code. On a dynamic body the convex hull is used.
#include "engine/physics/Collider.h"

#include <span>
#include <string>
#include <vector>

namespace nh {

class MeshCollider : public Collider {
public:
    std::string mesh = "cube";

    // Own triangles in the object's frame, used instead of `mesh`.
    void setTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    // The triangles in the object's frame (the primitive's, or the ones set).
    void triangles(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const;

    ShapeKey shapeKey(const glm::vec3& scale) const override;
    ShapeDesc worldShape(const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool own_ = false;
    std::size_t version_ = 0;  // grows with each setTriangles
};

}  // namespace nh
