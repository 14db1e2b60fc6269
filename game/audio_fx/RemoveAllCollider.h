#pragma once
// Strips physics from a model when it starts: over its object and every active
// descendant, first the joints, then the colliders, then the rigid bodies.
// Inactive descendants keep theirs.
#include "engine/core/Component.h"

namespace game {

class RemoveAllCollider : public nh::Component {
public:
    void onStart() override;
};

}  // namespace game
