/*
 * Finds the camera and the screen once, then casts one ray per tick and publishes the result
 * twice: in interactObject, which UIManager reads when its interact button is pressed, and on the
 * screen as a name and a button. Without a camera the tick does nothing.
 */
#include "game/player/PlayerInteract.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/Ulti.h"
#include "game/player/UIManager.h"

namespace game {

void PlayerInteract::onCreate() { UIManager = world().findFirst<game::UIManager>(); }

void PlayerInteract::onStart() {
    cam = object().getComponentInChildren<nh::Camera>();
    // A screen later in the scene than the player was not there when it was created.
    if (!UIManager) UIManager = world().findFirst<game::UIManager>();
    Ulti::StartTick(*this, [this] { MyUpdate(); });
}

void PlayerInteract::MyUpdate() {
    const nh::Camera* camera = cam.get();
    if (!camera) return;
    const nh::Transform& from = camera->transform();
    game::UIManager* ui = UIManager.get();
    if (nh::Physics::Raycast(from.position(), from.forward(), hitInfo, lengthRaycastCamera, layerMask)) {
        interactObject = nh::Ref<nh::SceneObject>(hitInfo.object);
        if (ui) {
            ui->ShowTextName(hitInfo.object->name());
            ui->SetActiveInteractButton(true);
        }
    } else {
        // A miss has to clear the focus, or a later press would still act on the last object the
        // ray met.
        interactObject = nh::Ref<nh::SceneObject>();
        if (ui) {
            ui->SetActiveInteractButton(false);
            ui->ShowTextName("");
        }
    }
}

}  // namespace game
