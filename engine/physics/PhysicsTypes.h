#pragma once
// Registers the physics components and their fields for scene files.
namespace nh::content {
class Registry;
}

namespace nh {

void registerPhysicsTypes(nh::content::Registry& registry);

}  // namespace nh
