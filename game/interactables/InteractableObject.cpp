/*
 * Turns an interact press into a use or a locked response, chosen by comparing ID with the
 * inventory's current item.
 */
#include "game/interactables/InteractableObject.h"

#include "engine/audio/AudioSource.h"
#include "game/inventory/InventoryManager.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void InteractableObject::Interact() {
    if (ID <= -1) {
        Use();
        if (!TextMessageOnSuccess.empty()) TextMessageControl::Show(TextMessageOnSuccess, 5.f);
    } else if (ID == InventoryManager::CurrentItemOrNone()) {
        Use();
    } else {
        TextMessageControl::Show(textMessage, 5.f);  // also an empty one
        OnLocked.invoke();
    }
}

void InteractableObject::Use() {
    // The base part runs first, so OnUse actions start after an item of the Destroy option has
    // been handed to SetRemovedItem.
    ItemBase::Use();
    if (onUseSound)
        if (nh::AudioSource* src = audioSource.get()) src->PlayOneShot(onUseSound);
    OnUse.invoke();
}

}  // namespace game
