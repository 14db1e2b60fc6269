/*
 * Each interaction stops or plays the source according to isOn and then flips the flag, which
 * changes even when there is no audio source.
 */
#include "game/interactables/RecorderSwitch.h"

#include "engine/audio/AudioSource.h"

namespace game {

void RecorderSwitch::onStart() { audioSource = nh::Ref<nh::AudioSource>(getComponent<nh::AudioSource>()); }

void RecorderSwitch::Interact() {
    if (nh::AudioSource* src = audioSource.get()) {
        if (isOn)
            src->Stop();
        else
            src->Play();
    }
    isOn = !isOn;
}

}  // namespace game
