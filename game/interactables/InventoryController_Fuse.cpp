/*
 * Counts carried fuses and finds the counter through its object's tag.
 */
#include "game/interactables/InventoryController_Fuse.h"

#include "engine/core/World.h"

namespace game {

void InventoryController_Fuse::UpdateFuseUI() { ++inventoryFuses; }
void InventoryController_Fuse::MinusFuseUI() { --inventoryFuses; }

InventoryController_Fuse* InventoryController_Fuse::FindInScene(nh::World& world) {
    // A tagged object without the component also gives nullptr, so callers need just one check.
    nh::SceneObject* holder = world.findObjectWithTag("FuseInventory");
    return holder ? holder->getComponent<InventoryController_Fuse>() : nullptr;
}

}  // namespace game
