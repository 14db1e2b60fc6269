/*
 * Registers a manager as Instance on creation and offers static access through it, so callers need
 * no reference of their own. Both items are observables: assigning one is how a change is passed
 * to subscribers such as the icons, and ids are passed on as given.
 */
#include "game/inventory/InventoryManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

void InventoryManager::onCreate() {
    if (auto* canvas = getComponent<nh::Canvas>()) canvas->setEnabled(false);
    InventoryManager* live = Instance.get();
    // A second manager removes its whole object and leaves Instance alone. One that is already
    // being destroyed does not count, so its successor can take over.
    if (live && live != this && !live->destroying()) {
        world().destroy(object());
        return;
    }
    Instance = nh::Ref<InventoryManager>(this);
}

int InventoryManager::CurrentItemOrNone() {
    InventoryManager* m = Instance.get();
    return m ? m->CurrentItem.value() : -1;
}

void InventoryManager::SetCurrentItem(int id) {
    if (InventoryManager* m = Instance.get())
        m->CurrentItem = id;
    else
        nh::log::warn("No InventoryManager in the scene: item {} was not made current", id);
}

void InventoryManager::SetRemovedItem(int id) {
    if (InventoryManager* m = Instance.get())
        m->RemovedItem = id;
    else
        nh::log::warn("No InventoryManager in the scene: item {} was not removed", id);
}

void InventoryManager::ChangeCurrentItem(int id) { CurrentItem = id; }
void InventoryManager::Test() { CurrentItem = 0; }
void InventoryManager::Test2() { CurrentItem = 1; }

}  // namespace game
