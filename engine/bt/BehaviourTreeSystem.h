#pragma once
// Ticks every enabled BehaviourTreeOwner once per frame, in the frame's behaviour-
// tree phase (after jobs, before the late handlers), in the order they were enabled.
// Owners enabled during the walk are ticked from the next frame on; owners
// disabled during it are skipped.
#include "engine/core/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace nh {

class BehaviourTreeOwner;

class BehaviourTreeSystem : public EngineSystem {
public:
    explicit BehaviourTreeSystem(World&) {}
    SystemOrder order() const override { return SystemOrder::BehaviourTreeSystem; }

    void add(BehaviourTreeOwner& owner);
    void remove(BehaviourTreeOwner& owner);
    std::size_t ownerCount() const;

    void onBehaviourTrees(World& world) override;

private:
    std::vector<BehaviourTreeOwner*> owners_;  // null: removed during a walk
    bool walking_ = false;
};

}  // namespace nh
