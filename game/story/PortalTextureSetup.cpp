/*
 * Links a camera and a material through one shared render texture.
 */
#include "game/story/PortalTextureSetup.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"

namespace game {

void PortalTextureSetup::CreateTexture() {
    nh::Camera* cam = cameraA.get();
    if (!cam) return;
    // Calling again replaces the texture, so the previous one is released first.
    if (const auto& old = cam->targetTexture()) old->release();
    auto& screen = world().system<nh::RenderSettings>();
    auto texture = nh::RenderTexture::make(screen.screenWidth(), screen.screenHeight(), kDepthBits);
    cam->setTargetTexture(texture);
    if (cameraMatA) cameraMatA->mainTexture = texture;
}

void PortalTextureSetup::DestroyTexture() {
    // A camera already gone does not stop this object from being destroyed.
    if (nh::Camera* cam = cameraA.get()) world().destroy(cam->object());
    world().destroy(object());
}

}  // namespace game
