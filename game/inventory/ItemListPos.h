#pragma once
// One group of candidate copies of an item, each at its own spot; one survives.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class ItemListPos : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> items;
};

}  // namespace game
