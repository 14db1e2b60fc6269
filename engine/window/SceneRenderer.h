#pragma once
// Draws the world's mesh renderers from the main camera with OpenGL 3.3: one
// forward pass, lit by the few lights nearest each object, with a shadow map
// from the most important shadow-casting spot light, fog, a vignette and film
// grain, in linear light written out as sRGB. docs/rendering.md describes the
// light model.
#include <glm/glm.hpp>

#include <memory>

namespace nh {

class Camera;
class World;

struct SceneRenderOptions {
    bool filmGrain = true;   // off for screenshots that are compared with references
    // The scene is shaded at this fraction of the window's size and scaled up
    // (the interface is always drawn at full size). 1: no scaling.
    float renderScale = 1.f;
    // A veil over the scaled scene, applied as it is scaled up: each pixel becomes
    // `pixel * (1 - veil.a) + veil.rgb` (rgb premultiplied). The interface folds
    // translucent full-screen panels into it rather than blending them over the
    // whole window. Not used when the scene is drawn at full size.
    glm::vec4 veil{0.f};
};

class SceneRenderer {
public:
    // What the last frame drew (for benchmarks and tests).
    struct Stats {
        int drawn = 0;
        int culled = 0;
        int lights = 0;
        bool shadowed = false;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL 3.3 context.
    void init();
    // Draws into the bound frame buffer (already cleared) of width x height pixels.
    void draw(World& world, int width, int height, const SceneRenderOptions& options);
    const Stats& stats() const { return stats_; }

private:
    void drawScene(World& world, Camera& camera, int width, int height, const SceneRenderOptions& options);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace nh
