#pragma once
// One named sound effect of AudioManager_Fuse: a plain record set in the scene.
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class AudioSource;
}

namespace game {

struct Sound {
    std::string name;             // the key of Play/StopPlaying; compared exactly
    nh::ClipRef clip;
    float volume = 0.75f;         // [0, 1]
    float volumeVariance = 0.1f;  // relative spread per play: 0.1 means +-5 %
    float pitch = 1.f;
    float pitchVariance = 0.1f;   // relative spread per play: 0.1 means +-5 %
    bool loop = false;
    std::string mixerGroup;       // carried only; sources use the manager's group
    nh::Ref<nh::AudioSource> source;  // made by the manager when it is created; never scene-set
};

}  // namespace game
