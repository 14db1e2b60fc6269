#pragma once
// The size of the screen (or window) in pixels. Input positions, canvases and
// render textures the size of the screen use it. Headless runs keep the default
// 1280 x 720; the window frontend sets it when the window opens or resizes.
#include "engine/core/EngineSystem.h"

#include <glm/glm.hpp>

namespace nh {

class Screen : public EngineSystem {
public:
    explicit Screen(World&) {}
    SystemOrder order() const override { return SystemOrder::Services; }

    int width() const { return width_; }
    int height() const { return height_; }
    glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Sizes below 1 are refused with a warning.
    void setSize(int width, int height);

private:
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace nh
