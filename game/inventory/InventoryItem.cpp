#include "game/inventory/InventoryItem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/inventory/InventoryManager.h"

namespace game {

void InventoryItem::onCreate() {
    // Copy first: deactivating a child does not change the child list, but keep
    // the walk independent of it anyway.
    const std::vector<nh::SceneObject*> children = object().children();
    for (nh::SceneObject* child : children) {
        itemList.emplace_back(child);
        child->setActive(false);
    }
}

void InventoryItem::onStart() {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) {
        nh::log::warn("InventoryItem on {}: no InventoryManager in the scene; held-item models stay hidden",
                      object().path());
        return;
    }
    inv->CurrentItem.subscribe(this, [this](const int& x) {
        hideAll();
        if (x >= 0) show(x);
    });
    inv->RemovedItem.subscribe(this, [this](const int&) { hideAll(); });
}

void InventoryItem::hideAll() {
    const std::vector<nh::SceneObject*> children = object().children();
    for (nh::SceneObject* child : children) child->setActive(false);
}

// An ID without a model is a content error; it leaves every model hidden and the
// subscription in place, so later items still show.
void InventoryItem::show(int id) {
    if (static_cast<std::size_t>(id) >= itemList.size()) {
        nh::log::warn("InventoryItem on {}: no model for item {} (the object has {} models)", object().path(), id,
                      itemList.size());
        return;
    }
    if (nh::SceneObject* model = itemList[static_cast<std::size_t>(id)].get()) model->setActive(true);
}

}  // namespace game
