#pragma once
// A film projector: a powered device whose reels turn and whose running sound
// plays while it is on.
#include "engine/audio/AudioClip.h"
#include "game/interactables/ElectricObject.h"

namespace nh {
class AudioSource;
}

namespace game {

class Projector : public ElectricObject {
public:
    nh::ClipRef audio;                     // the running sound
    nh::Ref<nh::AudioSource> audioSource;  // found or added at start
    nh::Ref<nh::SceneObject> rotater1;     // the reels, each with a Rotater
    nh::Ref<nh::SceneObject> rotater2;

    void onStart() override;
    void SwitchOnOff() override;

private:
    void setReels(bool turning);
};

}  // namespace game
