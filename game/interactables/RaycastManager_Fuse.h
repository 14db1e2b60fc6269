#pragma once
// The fuse puzzle's own aiming ray, driven by the key "e": it takes fuses
// (tag "Fuse") and puts them into the box (tag "FuseBox").
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace nh {
class Image;
}

namespace game {

class InventoryController_Fuse;

class RaycastManager_Fuse : public nh::Component {
public:
    nh::Ref<nh::SceneObject> raycasted_obj;  // the fuse or box last hit
    int rayLength = 10;
    nh::LayerMask layerMaskInteract;
    nh::Ref<nh::Image> uiCrosshair;
    bool isCrosshairActive = false;

    void onStart() override;

private:
    void MyUpdate();
    void CrosshairActive();
    void CrosshairNormal();

    nh::Ref<InventoryController_Fuse> fuseInv;
};

}  // namespace game
