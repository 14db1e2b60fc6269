/*
 * Supplies collision triangles, either set by code or taken from a named primitive, together with
 * a key that tells the physics system when to rebuild the shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PrimitiveMesh.h"

#include <functional>

namespace nh {

void MeshCollider::setTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    own_ = true;
    // Changes the key, so the next sync rebuilds the shape even at an unchanged scale.
    ++version_;
}

void MeshCollider::triangles(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const {
    if (own_) {
        vertices = vertices_;
        indices = indices_;
        return;
    }
    vertices.clear();
    indices.clear();
    if (!primitiveTriangles(mesh, vertices, indices)) {
        log::warn("physics: MeshCollider on '{}' names an unknown mesh \"{}\"; it has no triangles", object().name(), mesh);
    }
}

ShapeKey MeshCollider::shapeKey(const glm::vec3& scale) const {
    // Own triangles get odd ids and named primitives even ones, so the two never match: version 3
    // gives 7.
    const std::size_t id = own_ ? version_ * 2 + 1 : std::hash<std::string>{}(mesh) * 2;
    return {ShapeType::Mesh, scale, id};
}

ShapeDesc MeshCollider::worldShape(const glm::vec3& scale) const {
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> i;
    triangles(v, i);
    for (glm::vec3& p : v) p *= scale;
    return ShapeDesc::mesh(std::move(v), std::move(i));
}

}  // namespace nh
