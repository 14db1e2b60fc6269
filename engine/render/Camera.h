#pragma once
// A camera: where the frontend draws the scene from. Without a target texture it
// draws to the screen; cameras with a lower depth are drawn first.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"

namespace nh {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    Color backgroundColor = colors::black;

    const RenderTextureRef& targetTexture() const { return target_; }
    // Setting a target creates it if it was not created yet.
    void setTargetTexture(RenderTextureRef texture);

    // The main camera: the first active and enabled camera on an object tagged
    // "MainCamera", else the first active and enabled camera; nullptr if none.
    static Camera* main(const World& world);
    // Active and enabled cameras in drawing order (depth, then scene order).
    static std::vector<Camera*> allCameras(const World& world);

private:
    RenderTextureRef target_;
};

}  // namespace nh
