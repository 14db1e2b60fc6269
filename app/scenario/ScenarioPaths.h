#pragma once
// The paths a scenario can read beyond the engine's (ValuePath.h):
//
//   prefs:KEY                        a stored preference (null when the key is not stored)
//   $scenes                          the loaded scenes' names, in load order
//   $music.track, .volume, .fading   the newest music track: its clip, heard volume, whether it fades
//   $analytics                       the analytics events reported since the previous read, by name
//   $digest                          a hash of the world's state (WorldDigest.h)
//   Path#Type[1].field               the second component of a type on the object (from 0; ValuePath)
//   Path#AudioSource.isPlaying       whether anything sounds on the source (a paused one does not)
//   Path#AudioSource.isPaused        whether the source is paused
//   Path#AudioSource.time            seconds into the clip that Play started
//   Path#MeshRenderer.material.NAME  the material's color, name or a float property
//   Path#Animator.triggers           the triggers set since the previous read of them
//   Path#BehaviourTreeOwner.blackboard.NAME   a variable of the tree's blackboard
//
// Anything else is read by ValuePath.
#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nh {
class PreferenceStore;
class World;
}

namespace nh::content {
class Registry;
}

namespace nh::app {

class ScenarioPaths {
public:
    // What reads remember within a run.
    struct State {
        std::unordered_map<const void*, std::size_t> triggersRead;  // per animator: history entries read
        std::vector<std::string> analytics;  // analytics events not yet read, oldest first (filled by the trace)
    };
    static std::optional<Value> read(World& world, const content::Registry& registry, std::string_view path,
                                     std::string* why, State& state);
    // A stored value as its kind: text, whole number or float; null when not stored.
    static Value preference(const PreferenceStore& store, std::string_view key);
    // Every stored preference as a flow map, `{"mode": 3, "name": "Ann"}`, as a
    // scenario's `prefs:` reads it.
    static std::string preferencesText(const PreferenceStore& store);
};

}  // namespace nh::app
