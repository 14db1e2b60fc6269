#pragma once
// Scene-wide drawing settings: fog and ambient light, and the screen size (kept
// by the Screen system of engine/input, forwarded here for rendering code).
// Fog starts off; a scene's settings or the game switch it.
#include "engine/core/EngineSystem.h"
#include "engine/render/Color.h"

namespace nh {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public EngineSystem {
public:
    explicit RenderSettings(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::Services; }

    bool fog() const { return fog_; }
    void setFog(bool on) { fog_ = on; }
    Color fogColor = {0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    Color ambientLight = {0.2f, 0.2f, 0.2f, 1.f};
    // A gamma step on the world's final colours: 1 leaves them as they are, above 1
    // lifts the dark tones (2: a value of 0.25 shows as 0.5), below 1 deepens them.
    float brightness = 1.f;

    int screenWidth() const;
    int screenHeight() const;

private:
    World* world_;
    bool fog_ = false;
};

}  // namespace nh
