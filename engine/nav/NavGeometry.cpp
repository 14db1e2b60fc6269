/*
 * Collects boxes and triangle meshes into one shared vertex and index list in world space. Each
 * add notes the current vertex count as its base and offsets its own indices by it, so earlier
 * geometry stays valid. Both adds take care of winding, so that a triangle's corner order keeps
 * telling which side it faces.
 */
#include "engine/nav/NavGeometry.h"

#include <utility>

namespace nh {

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    const glm::vec3 axes[3] = {rotation * glm::vec3(halfExtents.x, 0.f, 0.f),
                               rotation * glm::vec3(0.f, halfExtents.y, 0.f),
                               rotation * glm::vec3(0.f, 0.f, halfExtents.z)};
    // For face normal +axis a, the pair (u, v) with cross(u, v) = +a.
    const int uOf[3] = {1, 2, 0};
    const int vOf[3] = {2, 0, 1};
    for (int a = 0; a < 3; ++a) {
        for (const float sign : {1.f, -1.f}) {
            const glm::vec3 n = axes[a] * sign;
            glm::vec3 u = axes[uOf[a]], v = axes[vOf[a]];
            // cross(v, u) points along -a, so the swap keeps the opposite face wound outwards like
            // the first, given positive half extents.
            if (sign < 0.f) std::swap(u, v);
            const auto base = std::uint32_t(vertices_.size());
            vertices_.push_back(center + n - u - v);
            vertices_.push_back(center + n + u - v);
            vertices_.push_back(center + n + u + v);
            vertices_.push_back(center + n - u + v);
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void NavGeometry::addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                               const glm::mat4& toWorld) {
    // Has to be read before the vertices are appended, or the new indices would point past them.
    const auto base = std::uint32_t(vertices_.size());
    // A mirroring matrix turns the winding inside out: swap two corners back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    for (const glm::vec3& v : vertices) vertices_.emplace_back(toWorld * glm::vec4(v, 1.f));
    // One or two leftover indices at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Checked against this call's vertices before base is added; a triangle with a bad index
        // is dropped whole, while its vertices stay in the list.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            continue;
        }
        const std::uint32_t b = indices[mirrored ? i + 2 : i + 1], c = indices[mirrored ? i + 1 : i + 2];
        indices_.insert(indices_.end(), {base + indices[i], base + b, base + c});
    }
}

void NavGeometry::clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace nh
