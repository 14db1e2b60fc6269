/*
 * Lets owners come and go while the list is being walked: removal then only blanks an entry,
 * additions go to the end, and the blanks are swept out after the last tick.
 */
#include "engine/bt/BehaviourTreeSystem.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/core/World.h"

#include <algorithm>

namespace nh {

void BehaviourTreeSystem::add(BehaviourTreeOwner& owner) {
    if (std::find(owners_.begin(), owners_.end(), &owner) == owners_.end()) owners_.push_back(&owner);
}

void BehaviourTreeSystem::remove(BehaviourTreeOwner& owner) {
    auto it = std::find(owners_.begin(), owners_.end(), &owner);
    if (it == owners_.end()) return;
    // Erasing here would shift the later owners down, and the running loop would skip one.
    if (walking_) *it = nullptr;
    else owners_.erase(it);
}

std::size_t BehaviourTreeSystem::ownerCount() const {
    return static_cast<std::size_t>(std::count_if(owners_.begin(), owners_.end(), [](auto* o) { return o != nullptr; }));
}

void BehaviourTreeSystem::onBehaviourTrees(World& world) {
    walking_ = true;
    const float dt = world.time().deltaTime();
    // Indexing up to a count taken beforehand survives a reallocation when a tick adds owners.
    const std::size_t n = owners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        BehaviourTreeOwner* owner = owners_[i];
        // A tree runs from the frame of its component's start on, like any per-frame step.
        if (owner && owner->started() && !owner->destroying()) owner->tickTree(dt);
    }
    walking_ = false;
    owners_.erase(std::remove(owners_.begin(), owners_.end(), nullptr), owners_.end());
}

}  // namespace nh
