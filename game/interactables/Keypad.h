#pragma once
// The interactable part of a keypad: opening it shows the on-screen keypad and
// stops the player walking and looking until it is closed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/IInteractable.h"

namespace game {

class CanvasInteract;
class FirstPersonController;

class Keypad : public nh::Component, public IInteractable {
public:
    nh::Ref<FirstPersonController> FPSController;  // found in the scene at start
    nh::Ref<CanvasInteract> canvasInteract;        // found on this object at start

    void onStart() override;

    void Interact() override;
    void ActiveUI();
    void DisableUI();
    void DisablePlayer();
    void EnablePlayer();
};

}  // namespace game
