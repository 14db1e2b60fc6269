/*
 * Prepares an item's sound source and layer at start, and reports the needed item as removed on
 * use.
 */
#include "game/interactables/ItemBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/inventory/InventoryManager.h"

namespace game {

void ItemBase::onStart() {
    if (onUseSound) {
        auto& src = object().addComponent<nh::AudioSource>();
        src.playOnAwake = false;
        audioSource = nh::Ref<nh::AudioSource>(&src);
    }
    object().setLayer(layerName);
}

void ItemBase::Use() {
    // With ID -1 no item was needed, so there is none to remove.
    if (ID >= 0 && OnUseOption == Option::Destroy) InventoryManager::SetRemovedItem(ID);
}

}  // namespace game
