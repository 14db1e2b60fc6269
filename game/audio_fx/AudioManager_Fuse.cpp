/*
 * Gives each sound record its own AudioSource at creation, then plays and stops them by name. Play
 * and StopPlaying look up the record with find and work on the source stored in it. PlayNamed is
 * the static way in and goes through instance, which onCreate sets.
 */
#include "game/audio_fx/AudioManager_Fuse.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void AudioManager_Fuse::onCreate() {
    AudioManager_Fuse* live = instance.get();
    if (live && live != this && !live->destroying()) {
        world().destroy(object());
        return;
    }
    instance = nh::Ref<AudioManager_Fuse>(this);
    world().keepAcrossLoads(object());
    // Reached only by the manager that stays, so a duplicate adds no sources.
    for (Sound& s : sounds) {
        auto& src = object().addComponent<nh::AudioSource>();
        src.playOnAwake = false;  // sources start silent
        src.clip = s.clip;
        src.loop = s.loop;
        src.mixerGroup = mixerGroup;
        s.source = nh::Ref<nh::AudioSource>(&src);
    }
}

Sound* AudioManager_Fuse::find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager_Fuse::Play(const std::string& sound) {
    Sound* s = find(sound);
    if (!s) {
        nh::log::warn("Sound: " + sound + " not found!");
        return;
    }
    nh::AudioSource* src = s->source.get();
    if (!src) return;  // the manager was never created, or its source is gone
    auto& rnd = world().random();
    // The variance is the full width of a relative spread: volume 0.5 with volumeVariance 0.2
    // draws u between -0.1 and 0.1, giving 0.45 to 0.55.
    const float u = rnd.range(-s->volumeVariance / 2.f, s->volumeVariance / 2.f);
    const float v = rnd.range(-s->pitchVariance / 2.f, s->pitchVariance / 2.f);
    // Computed from the record and not from the source's last value, so repeated draws do not
    // drift.
    src->volume = s->volume * (1.f + u);
    src->pitch = s->pitch * (1.f + v);
    src->Play();
}

void AudioManager_Fuse::PlayNamed(const std::string& sound) {
    if (AudioManager_Fuse* m = instance.get())
        m->Play(sound);
    else
        nh::log::warn("No AudioManager_Fuse is loaded: sound " + sound + " not played");
}

void AudioManager_Fuse::StopPlaying(const std::string& sound) {
    Sound* s = find(sound);
    if (!s) {
        nh::log::warn("Sound: " + sound + " not found!");
        return;
    }
    if (nh::AudioSource* src = s->source.get()) src->Stop();
}

}  // namespace game
