#pragma once
// A data asset: the icon sprite of each item, indexed by item ID.
#include "engine/ui/Sprite.h"

#include <vector>

namespace game {

struct InventoryUIScriptableObject {
    std::vector<nh::SpriteRef> itemImages;
};

}  // namespace game
