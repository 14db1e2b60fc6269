#pragma once
// Triangles gathered for a navmesh build, wound so that cross(b - a, c - a) points
// out of each solid (up on floors).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace nh {

class NavGeometry {
public:
    void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
    // Triangles given in a local frame, placed by a matrix; bad indices are skipped.
    void addTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                      const glm::mat4& toWorld);
    void clear();

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace nh
