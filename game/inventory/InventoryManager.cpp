#include "game/inventory/InventoryManager.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

void InventoryManager::onCreate() {
    if (auto* canvas = getComponent<nh::Canvas>()) canvas->setEnabled(false);
    InventoryManager* live = Instance.get();
    if (live && live != this && !live->destroying()) {
        world().destroy(object());
        return;
    }
    Instance = nh::Ref<InventoryManager>(this);
}

void InventoryManager::ChangeCurrentItem(int id) { CurrentItem = id; }
void InventoryManager::Test() { CurrentItem = 0; }
void InventoryManager::Test2() { CurrentItem = 1; }

}  // namespace game
