/*
 * Start fills in the references the scene left empty, then subscribes to the shared player state,
 * whose value alone drives Hide and Normal from there. A state other than these two changes
 * nothing, and an absent camera or light is skipped. The camera and the light are switched
 * independently of each other.
 */
#include "game/player/PlayerHide.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameController.h"
#include "game/player/FirstPersonController.h"

namespace game {

void PlayerHide::onStart() {
    if (!mainCamera) mainCamera = object().getComponentInChildren<nh::Camera>();
    if (!flashLight) flashLight = object().getComponentInChildren<nh::Light>();
    if (!personController) personController = getComponent<FirstPersonController>();
    Subscribe();
}

void PlayerHide::Subscribe() {
    GameController::playerState.subscribe(this, [this](PlayerState s) {
        if (s == PlayerState::Hiding) Hide();
        else if (s == PlayerState::Normal) Normal();
    });
}

void PlayerHide::Hide() {
    if (nh::Camera* c = mainCamera.get()) c->setEnabled(false);
    if (nh::Light* l = flashLight.get()) l->setEnabled(false);
}

void PlayerHide::Normal() {
    if (nh::Camera* c = mainCamera.get()) c->setEnabled(true);
    if (nh::Light* l = flashLight.get()) l->setEnabled(true);
}

}  // namespace game
