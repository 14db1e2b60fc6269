/*
 * onCreate makes audioSource refer to a source on this object, and OnStep plays through it. The
 * mode is read at each step, so a change takes effect from the next one.
 */
#include "game/audio_fx/PlaySound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticIndexOfJollock.h"

namespace game {

void PlaySound::onCreate() {
    nh::AudioSource* src = getComponent<nh::AudioSource>();
    if (!src) src = &object().addComponent<nh::AudioSource>();
    audioSource = nh::Ref<nh::AudioSource>(src);
}

void PlaySound::OnStep() {
    if (StaticIndexOfJollock::modeGame == StaticIndexOfJollock::kNightmare) return;
    if (nh::AudioSource* src = audioSource.get()) src->PlayOneShot(stepSound);
}

}  // namespace game
