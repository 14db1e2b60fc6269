#pragma once
// A scene-set list of item IDs. The locks of the house compare with the current
// item instead; this list is there for scene controls.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class PlayerInventory : public nh::Component {
public:
    std::vector<int> items;

    bool IsHaveItemUnlock(int id) const;
};

}  // namespace game
