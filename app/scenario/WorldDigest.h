#pragma once
// A hash of the world's state, so that two runs can be compared by one value: every
// loaded scene's objects in order (path, active flag, position, rotation, scale),
// each component's type, enabled flag and registered fields (the player's and the
// monster's state, the inventory, doors, ...), every behaviour tree's blackboard
// variables, every registered static value and every stored preference.
// Floats enter by their bits, so equal digests mean equal states, not near ones.
#include <cstdint>
#include <string>

namespace nh {
class World;
}

namespace nh::content {
class Registry;
}

namespace nh::app {

class WorldDigest {
public:
    // 16 hexadecimal digits (64-bit FNV-1a of the state's canonical text).
    static std::string of(World& world, const content::Registry& registry);
};

}  // namespace nh::app
