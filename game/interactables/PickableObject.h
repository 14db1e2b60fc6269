#pragma once
// A thing the player takes with the interact button: its item becomes current,
// its pick-up sound plays and, by default, it vanishes from the world.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "game/player/IInteractable.h"

#include <string>

namespace game {

class PickableObject : public nh::Component, public IInteractable {
public:
    enum class Option { None = 0, Destroy = 1 };

    nh::ActionList OnPick;
    std::string textMessage;             // shown on pick-up; empty: none
    int ID = -1;                         // the item given; -1: none
    std::string sfxPickUp = "PickupSFX";
    int layerNumber = 21;                // the layer the object moves to at start
    Option OnPickBehavior = Option::Destroy;

    void onStart() override;
    void Interact() override;
    virtual void OnPickUp();
};

}  // namespace game
