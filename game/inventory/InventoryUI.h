#pragma once
// The inventory bar: an icon is added the first time an item becomes current
// (through a distinct filter on the current item); icons remove themselves.
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

#include <memory>

namespace game {

struct InventoryUIScriptableObject;

class InventoryUI : public nh::Component {
public:
    std::shared_ptr<const InventoryUIScriptableObject> inventoryUIScriptable;
    nh::ObjectTemplatePtr inventoryPrefab;  // one icon, with an InventoryElement
    nh::Ref<nh::SceneObject> container;     // icons are created under it, in order

    void onStart() override;

    void IntantiateItemUI(int x);
};

}  // namespace game
