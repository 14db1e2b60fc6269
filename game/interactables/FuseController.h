#pragma once
// The fuse box: four slots filled one at a time, in order, with fuses the player
// carries; the fourth brings the power (isHaveElectric), once per scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Material.h"

namespace game {

class InventoryController_Fuse;

class FuseController : public nh::Component {
public:
    // Slots a scene may start filled.
    bool fuse1Bool = false;
    bool fuse2Bool = false;
    bool fuse3Bool = false;
    bool fuse4Bool = false;
    nh::Ref<nh::SceneObject> fuseObject1;  // the fuse shown in each slot
    nh::Ref<nh::SceneObject> fuseObject2;
    nh::Ref<nh::SceneObject> fuseObject3;
    nh::Ref<nh::SceneObject> fuseObject4;
    nh::Ref<nh::SceneObject> light1;       // the lamp of each slot (an object with a renderer)
    nh::Ref<nh::SceneObject> light2;
    nh::Ref<nh::SceneObject> light3;
    nh::Ref<nh::SceneObject> light4;
    nh::MaterialRef greenButton;           // lamp of a filled slot
    nh::MaterialRef redButton;             // lamp of an empty slot (the scene's starting look)

    nh::Observable<bool> isHaveElectric{false};

    void onStart() override;

    // The player's attempt to put a fuse in.
    void CheckFuseBox();

    bool powered() const { return powerOn; }
    InventoryController_Fuse* counter() const;

private:
    bool* slot(int k);
    nh::SceneObject* fuseObject(int k) const;
    nh::SceneObject* lamp(int k) const;
    void fillLook(int k);
    void FusesEngaged();
    void PoweredUp();

    friend struct InteractablesRegistration;  // registers powerOn read-only
    bool powerOn = false;
    nh::Ref<InventoryController_Fuse> fuseInv;
};

}  // namespace game
