#pragma once
// A renderer that draws a mesh: a primitive ("cube", "sphere", "capsule",
// "cylinder", "plane", "quad") or a generated mesh by name.
#include "engine/render/Renderer.h"

#include <string>

namespace nh {

class MeshRenderer : public Renderer {
public:
    std::string mesh = "cube";
};

}  // namespace nh
