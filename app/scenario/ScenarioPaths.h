#pragma once
// The paths a scenario can read beyond the engine's (ValuePath.h):
//
//   prefs:KEY                        a stored preference (null when the key is not stored)
//   $scenes                          the loaded scenes' names, in load order
//   $digest                          a hash of the world's state (WorldDigest.h)
//   Path#Type[1].field               the second component of a type on the object (from 0)
//   Path#AudioSource.isPlaying       whether anything sounds on the source
//   Path#AudioSource.time            seconds into the clip that Play started
//
// Anything else is read by ValuePath.
#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace nh {
class World;
}

namespace nh::content {
class Registry;
}

namespace nh::app {

class ScenarioPaths {
public:
    static std::optional<Value> read(World& world, const content::Registry& registry, std::string_view path,
                                     std::string* why);
};

}  // namespace nh::app
