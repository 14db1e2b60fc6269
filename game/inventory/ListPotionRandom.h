#pragma once
// Keeps one random copy per group when the scene starts: each direct child of
// this object is a group (an ItemListPos); the other copies are destroyed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class ItemListPos;

class ListPotionRandom : public nh::Component {
public:
    void onStart() override;

    const std::vector<nh::Ref<ItemListPos>>& itemListPositions() const { return ItemListPositions; }

private:
    void GetAllChild();
    void RandomPos();

    std::vector<nh::Ref<ItemListPos>> ItemListPositions;
};

}  // namespace game
