#include "game/inventory/ListPotionRandom.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/inventory/ItemListPos.h"

namespace game {

void ListPotionRandom::onStart() {
    GetAllChild();
    RandomPos();
}

// A child without an ItemListPos is a content error: it is reported and left out.
void ListPotionRandom::GetAllChild() {
    for (nh::SceneObject* child : object().children()) {
        if (auto* group = child->getComponent<ItemListPos>()) {
            ItemListPositions.emplace_back(group);
        } else {
            nh::log::warn("ListPotionRandom on {}: child {} has no ItemListPos; it is skipped", object().path(),
                          child->name());
        }
    }
}

void ListPotionRandom::RandomPos() {
    for (const nh::Ref<ItemListPos>& ref : ItemListPositions) {
        ItemListPos* group = ref.get();
        if (!group) continue;
        const int n = static_cast<int>(group->items.size());
        if (n == 0) continue;
        const int r = world().random().range(0, n);
        for (int i = 0; i < n; ++i) {
            nh::SceneObject* item = group->items[static_cast<std::size_t>(i)].get();
            if (!item) continue;  // an empty entry: nothing to keep or remove
            if (i == r)
                item->setActive(true);
            else
                world().destroy(*item);
        }
    }
}

}  // namespace game
