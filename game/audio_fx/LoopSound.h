#pragma once
// Repeats a clip once a second of game time while the player hides (the first
// play one second after hiding begins). Each play is a one-shot, so plays may
// overlap; the repetition stands still while the game is paused.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reactive/Observable.h"

namespace nh {
class AudioSource;
}

namespace game {

class LoopSound : public nh::Component {
public:
    nh::Ref<nh::AudioSource> audioSource;  // on this object; added when there is none
    nh::ClipRef audioClip;
    nh::Subscription loopSound;            // the running repetition, if any

    void onCreate() override;
    void onStart() override;

    // Starts the repetition (a running one is replaced, so there is never more than one).
    void PlaySoundLoop();
    // Stops the repetition; without one nothing happens.
    void CancelSound();
};

}  // namespace game
