#pragma once
// Moves its object under `parent` when it starts, keeping its world position,
// rotation and scale. Without a parent the object moves to its scene's root.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SetParent : public nh::Component {
public:
    nh::Ref<nh::SceneObject> parent;

    void onStart() override;
};

}  // namespace game
