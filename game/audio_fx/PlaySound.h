#pragma once
// A step sound played each time a scene-wired step event calls OnStep; steps are
// silent in the nightmare mode.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nh {
class AudioSource;
}

namespace game {

class PlaySound : public nh::Component {
public:
    enum class Option { Default = 0, Loop = 1 };

    nh::ClipRef stepSound;
    nh::Ref<nh::AudioSource> audioSource;  // on this object; added when there is none
    float timeDelay = 0.f;                 // not used by the game's code
    bool shouldPlay = false;               // not used by the game's code
    Option OptionSound = Option::Default;  // not used by the game's code

    void onCreate() override;

    // One step: stepSound once on audioSource, except in mode 3.
    void OnStep();
};

}  // namespace game
