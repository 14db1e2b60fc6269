// Registers the inventory model, its bar and the random placement of items.
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/inventory/InventoryElement.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryKeys.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventoryUI.h"
#include "game/inventory/InventoryUIScriptableObject.h"
#include "game/inventory/ItemListPos.h"
#include "game/inventory/ListPotionRandom.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/RandomPositon.h"
#include "game/inventory/RandomPositonItem.h"

namespace game {

// Types and members are registered under string names, so renaming a C++ member leaves its
// registered name as it was. Members not listed, such as InventoryElement::button, are set up by
// the components themselves.
void registerInventoryTypes(nh::content::Registry& registry) {
    using nh::content::FieldFlags;
    // Both observables are RuntimeOnly: they start at -1 and change through the manager's methods.
    // Instance is given as a function, so a read gets the manager of that moment, or an empty Ref.
    registry.component<InventoryManager>("InventoryManager")
        .field("CurrentItem", &InventoryManager::CurrentItem, FieldFlags::RuntimeOnly)
        .field("RemovedItem", &InventoryManager::RemovedItem, FieldFlags::RuntimeOnly)
        .method("ChangeCurrentItem", &InventoryManager::ChangeCurrentItem)
        .method("Test", &InventoryManager::Test)
        .method("Test2", &InventoryManager::Test2)
        .staticField<nh::Ref<InventoryManager>>("Instance", [] { return InventoryManager::Instance; });
    // RuntimeOnly because onCreate fills the list from the children; their order decides which
    // model belongs to which item ID.
    registry.component<InventoryItem>("InventoryItem")
        .field("itemList", &InventoryItem::itemList, FieldFlags::RuntimeOnly);
    registry.component<PlayerInventory>("PlayerInventory")
        .field("items", &PlayerInventory::items)
        .method("IsHaveItemUnlock", &PlayerInventory::IsHaveItemUnlock);  // scenarios read its answer
    // The lists run in parallel: entry k of each belongs to item k. Without an image the icon gets
    // no sprite and no id, while a missing colour or label just leaves the template's own.
    registry.asset<InventoryUIScriptableObject>("InventoryUIScriptableObject")
        .field("itemImages", &InventoryUIScriptableObject::itemImages)
        .field("itemColors", &InventoryUIScriptableObject::itemColors)
        .field("itemLabels", &InventoryUIScriptableObject::itemLabels);
    registry.component<InventoryKeys>("InventoryKeys")
        .field("selectedMark", &InventoryKeys::selectedMark);
    // A call of IntantiateItemUI by name bypasses the distinct filter set up at start, so it can
    // add a second icon for the same item.
    registry.component<InventoryUI>("InventoryUI")
        .field("inventoryUIScriptable", &InventoryUI::inventoryUIScriptable)
        .field("inventoryPrefab", &InventoryUI::inventoryPrefab)
        .field("container", &InventoryUI::container)
        .method("IntantiateItemUI", &InventoryUI::IntantiateItemUI);
    // An empty imageComponent is filled in onCreate from the same object. InventoryUI overwrites
    // id on the icons it creates with a sprite.
    registry.component<InventoryElement>("InventoryElement")
        .field("imageComponent", &InventoryElement::imageComponent)
        .field("id", &InventoryElement::id);
    registry.component<ItemListPos>("ItemListPos").field("items", &ItemListPos::items);
    // Has no fields to set: at start it collects the ItemListPos of each direct child, then keeps
    // one random entry per group and destroys the others.
    registry.component<ListPotionRandom>("ListPotionRandom");
    registry.component<RandomPositon>("RandomPositon").field("positions", &RandomPositon::positions);
    registry.asset<RandomPositonItem>("RandomPositonItem").field("transforms", &RandomPositonItem::transforms);
}

}  // namespace game
