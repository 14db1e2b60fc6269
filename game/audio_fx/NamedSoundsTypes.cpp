// Registers the named sound effects for scene files.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/audio_fx/Sound.h"

namespace game {

// The quoted strings are the names known to scene files, so they must stay as they are even if a
// C++ member is renamed.
void registerNamedSoundsTypes(nh::content::Registry& registry) {
    using nh::content::FieldFlags;
    // The source field is marked RuntimeOnly because the manager makes it when it is created; the
    // other fields are the ones a scene sets.
    registry.record<Sound>("Sound")
        .field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("volumeVariance", &Sound::volumeVariance)
        .field("pitch", &Sound::pitch)
        .field("pitchVariance", &Sound::pitchVariance)
        .field("loop", &Sound::loop)
        .field("mixerGroup", &Sound::mixerGroup)
        .field("source", &Sound::source, FieldFlags::RuntimeOnly);
    // The lambda reads instance whenever it is called, not at registration, when no manager need
    // exist yet.
    registry.component<AudioManager_Fuse>("AudioManager_Fuse")
        .field("mixerGroup", &AudioManager_Fuse::mixerGroup)
        .field("sounds", &AudioManager_Fuse::sounds)
        .method("Play", &AudioManager_Fuse::Play)
        .method("StopPlaying", &AudioManager_Fuse::StopPlaying)
        .staticField<nh::Ref<AudioManager_Fuse>>("instance", [] { return AudioManager_Fuse::instance; });
}

}  // namespace game
