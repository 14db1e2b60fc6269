#pragma once
// Triangles of the engine's primitive meshes, in the object's own frame: "cube" (1 m,
// centred), "plane" (10 x 10 m at y = 0, facing up), "quad" (1 x 1 m in the xy
// plane, facing -z), "sphere" (radius 0.5), "capsule" and "cylinder" (radius 0.5,
// height 2, along y). Faces are wound so that cross(b - a, c - a) points outwards.
#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace nh {

// False (and nothing added) for an unknown name.
bool primitiveTriangles(std::string_view name, std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace nh
