/*
 * Trigger events record in hide whether the player is inside this volume, and changes of the
 * shared player state then switch this place's camera.
 */
#include "game/player/HidingObject.h"

#include "game/core/GameController.h"

namespace game {

void HidingObject::onStart() {
    if (nh::SceneObject* cam = hideCamera.get()) cam->setActive(false);
    GameController::playerState.subscribe(this, [this](PlayerState s) {
        if (s == PlayerState::Normal) SwitchCamera(false);
        else if (s == PlayerState::Hiding) SwitchCamera(true);
    });
}

void HidingObject::onTriggerEnter(nh::Component& otherCollider) {
    if (!otherCollider.object().compareTag(playerTag)) return;
    hideable = true;
    hide = true;
}

void HidingObject::onTriggerExit(nh::Component& otherCollider) {
    if (!otherCollider.object().compareTag(playerTag)) return;
    hideable = false;
    hide = false;
}

void HidingObject::SwitchCamera(bool b) {
    // Each place subscribes to the same state, so this test keeps the cameras of places the player
    // is not in untouched.
    if (!hide) return;
    if (nh::SceneObject* cam = hideCamera.get()) cam->setActive(b);
}

}  // namespace game
