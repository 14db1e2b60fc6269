/*
 * Opens and closes a keypad's canvas and switches the player controller off and on with it.
 * Interact does both halves of opening; closing takes EnablePlayer and DisableUI, which
 * KeyController::KeyPressClose calls together.
 */
#include "game/interactables/Keypad.h"

#include "engine/core/World.h"
#include "game/interactables/CanvasInteract.h"
#include "game/player/FirstPersonController.h"

namespace game {

void Keypad::onStart() {
    // The lookup runs once, so a controller created later is not picked up.
    FPSController = nh::Ref<FirstPersonController>(world().findFirst<FirstPersonController>());
    canvasInteract = nh::Ref<CanvasInteract>(getComponent<CanvasInteract>());
}

void Keypad::Interact() {
    ActiveUI();
    DisablePlayer();
}

void Keypad::ActiveUI() {
    if (CanvasInteract* c = canvasInteract.get()) c->CanvasOn();
}

void Keypad::DisableUI() {
    if (CanvasInteract* c = canvasInteract.get()) c->CanvasOff();
}

void Keypad::DisablePlayer() {
    if (FirstPersonController* fps = FPSController.get()) fps->setEnabled(false);
}

void Keypad::EnablePlayer() {
    if (FirstPersonController* fps = FPSController.get()) fps->setEnabled(true);
}

}  // namespace game
