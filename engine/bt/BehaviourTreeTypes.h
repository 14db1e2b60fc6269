#pragma once
// Registers tree assets (loaded by content path) and BehaviourTreeOwner for scene files.
namespace nh::content {
class Registry;
}

namespace nh {

void registerBehaviourTreeTypes(nh::content::Registry& registry);

}  // namespace nh
