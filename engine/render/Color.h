#pragma once
// Colours are r, g, b, a floats in 0..1 (glm::vec4), as scene files write them.
#include <glm/glm.hpp>

namespace nh {

using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color clear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color red{1.f, 0.f, 0.f, 1.f};
inline constexpr Color green{0.f, 1.f, 0.f, 1.f};
}  // namespace colors

}  // namespace nh
