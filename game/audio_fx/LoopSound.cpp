#include "game/audio_fx/LoopSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/reactive/IntervalStream.h"
#include "game/core/GameController.h"

namespace game {

void LoopSound::onCreate() {
    nh::AudioSource* src = getComponent<nh::AudioSource>();
    if (!src) src = &object().addComponent<nh::AudioSource>();
    audioSource = nh::Ref<nh::AudioSource>(src);
}

void LoopSound::onStart() {
    GameController::playerState.subscribe(this, [this](const PlayerState& s) {
        if (s == PlayerState::Hiding)
            PlaySoundLoop();
        else
            CancelSound();
    });
}

void LoopSound::PlaySoundLoop() {
    // A second start while one runs would leave the first one out of reach of
    // CancelSound, playing on until the object goes.
    loopSound.dispose();
    loopSound = world().system<nh::IntervalStreams>().everySecond(this, [this](std::int64_t) {
        // A source that is off plays nothing anyway; asking would warn once a second.
        nh::AudioSource* src = audioSource.get();
        if (src && src->isActiveAndEnabled()) src->PlayOneShot(audioClip);
    });
}

void LoopSound::CancelSound() { loopSound.dispose(); }

}  // namespace game
