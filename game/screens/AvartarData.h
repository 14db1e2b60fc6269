#pragma once
// The portraits of a dialog's speakers, indexed by Sentence::Character (a data asset).
#include "engine/ui/Sprite.h"

#include <vector>

namespace game {

struct AvartarData {
    std::vector<nh::SpriteRef> itemImages;
};

}  // namespace game
