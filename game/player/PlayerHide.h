#pragma once
// Switches the player's own camera and flashlight off while hiding, on again after.
#include "engine/core/Component.h"
#include "game/core/PlayerState.h"

namespace nh {
class Camera;
class Light;
}  // namespace nh

namespace game {

class FirstPersonController;

class PlayerHide : public nh::Component {
public:
    nh::Ref<nh::Camera> mainCamera;
    nh::Ref<nh::Light> flashLight;
    nh::Ref<FirstPersonController> personController;  // kept for scenes; not otherwise used

    void onStart() override;

    void Subscribe();
    void Hide();
    void Normal();
};

}  // namespace game
