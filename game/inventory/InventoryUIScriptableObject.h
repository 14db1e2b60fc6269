#pragma once
// A data asset: the icon sprite of each item, indexed by item ID, with the icon's
// colour and its short label (so no two items look alike).
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace game {

struct InventoryUIScriptableObject {
    std::vector<nh::SpriteRef> itemImages;
    std::vector<nh::Color> itemColors;     // empty or short: the icon keeps its template's colour
    std::vector<std::string> itemLabels;   // shown on the icon when it has a Text
};

}  // namespace game
