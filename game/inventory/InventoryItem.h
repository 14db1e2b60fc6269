#pragma once
// The held-item models: the direct children of this object, entry k shown while
// item k is current. Every model is hidden when a lock uses an item up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class InventoryItem : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> itemList;  // filled from the children when created

    void onCreate() override;
    void onStart() override;

private:
    void hideAll();
    void show(int id);
};

}  // namespace game
