#include "game/interactables/PickableObject.h"

#include "engine/core/World.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/inventory/InventoryManager.h"
#include "game/monetization/AnalyticEventItem.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void PickableObject::onStart() { object().setLayer(layerNumber); }

void PickableObject::Interact() { OnPickUp(); }

void PickableObject::OnPickUp() {
    if (ID >= 0) InventoryManager::SetCurrentItem(ID);
    AudioManager_Fuse::PlayNamed(sfxPickUp);
    // Removed at the end of the frame; the steps below still run.
    if (OnPickBehavior == Option::Destroy) world().destroy(object());
    OnPick.invoke();
    // Looked up on the object itself, also while it is being destroyed.
    for (auto& c : object().components())
        if (auto* item = dynamic_cast<AnalyticEventItem*>(c.get())) {
            item->OnSendEventKey();
            break;
        }
    if (!textMessage.empty()) TextMessageControl::Show(textMessage, 5.f);
}

}  // namespace game
