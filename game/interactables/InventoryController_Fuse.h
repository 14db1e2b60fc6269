#pragma once
// The count of fuses the player carries (on the object tagged "FuseInventory").
#include "engine/core/Component.h"

namespace game {

class InventoryController_Fuse : public nh::Component {
public:
    int inventoryFuses = 0;

    void UpdateFuseUI();  // one more fuse
    void MinusFuseUI();   // one fuse less

    // The counter on the scene's object tagged "FuseInventory"; nullptr when there is none.
    static InventoryController_Fuse* FindInScene(nh::World& world);
};

}  // namespace game
