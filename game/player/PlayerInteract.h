#pragma once
// The interaction ray: every frame a ray from the player's camera straight ahead
// picks the nearest thing on the interactive layers as the focused object, shows
// its name and the interact button.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reactive/Observable.h"

namespace nh {
class Camera;
}

namespace game {

class UIManager;

class PlayerInteract : public nh::Component {
public:
    nh::RaycastHit hitInfo;  // the nearest hit of the last ray
    nh::Ref<nh::Camera> cam;
    float lengthRaycastCamera = 1.f;
    // Interactive things sit on layer 21.
    nh::LayerMask layerMask = nh::LayerMask::of({21});
    nh::Observable<nh::Ref<nh::SceneObject>> interactObject;
    nh::Ref<game::UIManager> UIManager;

    void onCreate() override;
    void onStart() override;

private:
    void MyUpdate();
};

}  // namespace game
