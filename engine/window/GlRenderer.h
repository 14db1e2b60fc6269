#pragma once
// Draws the engine's rendering state with OpenGL 3.3: the world through
// SceneRenderer (docs/rendering.md), then every shown canvas's images and texts
// on top. Sprites are drawn as their generated picture tinted by their colour.
#include "engine/window/SceneRenderer.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nh {

class World;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the GL context lacks what the renderer needs (one error logged).
    bool init();
    void draw(World& world, int width, int height);
    // Writes the current frame buffer as a PNG.
    bool saveScreenshot(const std::string& path, int width, int height) const;
    // The current frame buffer as RGBA rows from the top.
    std::vector<unsigned char> readPixels(int width, int height) const;

    void setSceneOptions(const SceneRenderOptions& o) { sceneOptions_ = o; }
    const SceneRenderOptions& sceneOptions() const { return sceneOptions_; }
    void setDrawInterface(bool on) { drawInterface_ = on; }
    const SceneRenderer::Stats& sceneStats() const;
    // Live GPU textures of texts and sprite pictures (unused ones are freed after a while).
    std::size_t interfaceTextures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SceneRenderOptions sceneOptions_;
    bool drawInterface_ = true;
};

}  // namespace nh
