#pragma once
// Gives a portal camera a render target the size of the screen and shows it on the
// portal surface's material; can also remove the portal camera.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace nh {
class Camera;
}

namespace game {

class PortalTextureSetup : public nh::Component {
public:
    static constexpr int kDepthBits = 24;
    nh::Ref<nh::Camera> cameraA;
    nh::MaterialRef cameraMatA;

    void CreateTexture();
    void DestroyTexture();
};

}  // namespace game
