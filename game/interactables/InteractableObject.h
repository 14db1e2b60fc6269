#pragma once
// A thing the player uses with the interact button: it works while its item is
// current (or always, when it needs none) and otherwise reports itself locked.
#include "engine/core/ActionList.h"
#include "game/interactables/ItemBase.h"
#include "game/player/IInteractable.h"

#include <string>

namespace game {

class InteractableObject : public ItemBase, public IInteractable {
public:
    nh::ActionList OnUse;
    nh::ActionList OnLocked;
    std::string TextMessageOnSuccess;  // shown after a use that needed no item

    void Use() override;
    void Interact() override;
};

}  // namespace game
