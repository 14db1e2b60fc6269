#include "game/inventory/InventoryUI.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reactive/Distinct.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventoryElement.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventoryUIScriptableObject.h"

namespace game {

void InventoryUI::onStart() {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) {
        nh::log::warn("InventoryUI {}: no InventoryManager in the scene; the bar stays empty", object().name());
        return;
    }
    // Each item gets one icon, the first time this bar ever sees it current.
    nh::distinct(inv->CurrentItem).subscribe(this, [this](const int& x) {
        if (x >= 0) IntantiateItemUI(x);
    });
}

void InventoryUI::IntantiateItemUI(int x) {
    if (!inventoryPrefab) {
        nh::log::warn("InventoryUI {}: no inventoryPrefab; no icon for item {}", object().name(), x);
        return;
    }
    nh::SceneObject* copy = inventoryPrefab->instantiate(world(), container.get());
    if (!copy) return;
    const auto& images = inventoryUIScriptable ? inventoryUIScriptable->itemImages : std::vector<nh::SpriteRef>{};
    // An ID beyond the sprite list is a content error; the copy is left as for an
    // empty entry, without sprite and ID.
    if (x >= static_cast<int>(images.size())) {
        nh::log::warn("InventoryUI {}: no icon sprite for item {} (the list has {})", object().name(), x,
                      images.size());
        return;
    }
    const nh::SpriteRef& sprite = images[static_cast<std::size_t>(x)];
    if (!sprite) return;
    if (auto* element = copy->getComponent<InventoryElement>()) {
        element->SetImage(sprite);
        element->Id(x);
    }
    const auto i = static_cast<std::size_t>(x);
    const auto& colors = inventoryUIScriptable->itemColors;
    const auto& labels = inventoryUIScriptable->itemLabels;
    if (auto* image = copy->getComponent<nh::Image>(); image && i < colors.size()) image->color = colors[i];
    if (auto* text = copy->getComponentInChildren<nh::Text>(); text && i < labels.size()) text->setText(labels[i]);
}

}  // namespace game
