#pragma once
// Picks the clown's behaviour tree for the difficulty mode when the clown object is
// created. The ghost mode (and any other value) keeps the tree the scene gave.
#include "engine/bt/TreeAsset.h"
#include "engine/core/Component.h"

namespace game {

class ClownJollock : public nh::Component {
public:
    nh::bt::TreeAssetPtr babyMode;
    nh::bt::TreeAssetPtr adultMode;
    nh::bt::TreeAssetPtr nightmareMode;

    void onCreate() override { SetBehaviorTreeMode(); }
    void SetBehaviorTreeMode();
};

}  // namespace game
