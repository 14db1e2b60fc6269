#pragma once
// A keyboard way to open keypads: a ray along this object's forward direction
// highlights keypads (tag "KeyPad"); the key "e" opens the one aimed at.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace game {

class FirstPersonController;

class KeyPadRay : public nh::Component {
public:
    nh::Ref<nh::SceneObject> crosshairN;  // normal crosshair
    nh::Ref<nh::SceneObject> crosshairH;  // highlighted crosshair
    nh::Ref<FirstPersonController> FPSController;
    nh::LayerMask layerMaskInteract;
    int rayLength = 10;
    nh::Ref<nh::SceneObject> rayCastedObj;  // the keypad last hit

    void onStart() override;

    void DisableUI();
    void EnablePlayer();

private:
    void MyUpdate();
};

}  // namespace game
