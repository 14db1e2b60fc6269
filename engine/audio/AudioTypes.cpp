#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/content/Registry.h"

namespace nh {

void registerAudioTypes(content::Registry& r) {
    // The clip field waits for clip assets by content path ("clip://name"); until
    // then code sets clips (AudioSystem::clip) and scenes name them through PlayOneShot.
    r.component<AudioSource>("AudioSource")
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mixerGroup", &AudioSource::mixerGroup)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        // One argument only: the clip's name, played at full scale.
        .method("PlayOneShot", content::ArgKind::String, [](AudioSource& s, const Value& clip) {
            s.PlayOneShot(ClipGenerator::standard().clip(clip.asString()));
        });
    r.component<AudioListener>("AudioListener");
}

}  // namespace nh
