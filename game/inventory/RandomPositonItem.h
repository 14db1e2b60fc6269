#pragma once
// A data asset of candidate spots; the game logic does not read it.
#include "engine/core/Ref.h"

#include <vector>

namespace nh {
class SceneObject;
}

namespace game {

struct RandomPositonItem {
    std::vector<nh::Ref<nh::SceneObject>> transforms;
};

}  // namespace game
