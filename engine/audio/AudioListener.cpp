/*
 * Attaches to the audio system on enable and detaches on disable, if the system exists then.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace nh {

void AudioListener::onEnable() { world().system<AudioSystem>().attach(*this); }

void AudioListener::onDisable() {
    if (auto* sys = world().findSystem<AudioSystem>()) sys->detach(*this);
}

}  // namespace nh
