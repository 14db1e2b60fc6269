/*
 * Carries a scene component's sound fields and position into a mixer source and turns play, stop
 * and pause calls into mixer calls. The mixer source is made by the first play and reached by id;
 * while the id is 0, Stop, Pause and sync do nothing and the queries return false or 0. Play and
 * PlayOneShot pass through ready(), which syncs first, so a voice starts with the current fields
 * and position.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace nh {

// A setting added here also needs a comparison in sync, or a change to it alone never reaches the
// mixer.
SourceSettings AudioSource::settings() const {
    SourceSettings s;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.rolloff = rolloff;
    s.mixerGroup = mixerGroup;
    return s;
}

bool AudioSource::ready() {
    if (!isActiveAndEnabled() || destroying()) {
        log::warn("Audio: the audio source on '{}' is disabled and plays nothing", object().name());
        return false;
    }
    AudioMixer& mixer = world().system<AudioSystem>().mixer();
    // An id the mixer no longer knows is replaced by a new source.
    if (!id_ || !mixer.hasSource(id_)) id_ = mixer.createSource(settings());
    sync(mixer);
    return true;
}

void AudioSource::sync(AudioMixer& mixer, float dt) {
    if (!id_) return;
    // Compared field by field first: building the settings copies the group name,
    // and a steady frame should not allocate.
    const SourceSettings* cur = mixer.settings(id_);
    // Must run before configure, while cur still holds the old volume. A silent or paused source
    // reports no volume change.
    if (cur && cur->volume != volume && mixer.isPlaying(id_)) report(SoundEvent::Kind::Volume, nullptr, 1.f);
    if (!cur || cur->volume != volume || cur->pitch != pitch || cur->loop != loop ||
        cur->spatialBlend != spatialBlend || cur->minDistance != minDistance || cur->maxDistance != maxDistance ||
        cur->rolloff != rolloff || cur->mixerGroup != mixerGroup)
        mixer.configure(id_, settings());
    const glm::vec3 at = transform().position();
    // The first timed sync after enabling has no earlier position, so velocity is zero. Later, 0.5
    // m in 0.02 s gives 25 m/s, while 1 m gives 50, above kMaxSpeed, and counts as zero.
    if (dt > 0.f) velocity_ = placed_ ? AudioSystem::velocity(lastPosition_, at, dt) : glm::vec3(0.f);
    lastPosition_ = at;
    placed_ = true;
    mixer.setPosition(id_, at, velocity_);
}

void AudioSource::Play() {
    if (!clip || !ready()) return;
    world().system<AudioSystem>().mixer().play(id_, clip);
    ++playCount_;
    lastPlayed_ = clip;
    report(SoundEvent::Kind::Play, clip.get(), 1.f);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot || !ready()) return;
    world().system<AudioSystem>().mixer().playOneShot(id_, oneShot, volumeScale);
    ++playCount_;
    lastPlayed_ = oneShot;
    report(SoundEvent::Kind::OneShot, oneShot.get(), volumeScale);
}

// Reports a stop even if nothing was sounding, whereas Pause and UnPause report only when the
// mixer changed something.
void AudioSource::Stop() {
    if (auto* sys = world().findSystem<AudioSystem>(); sys && id_) {
        sys->mixer().stop(id_);
        report(SoundEvent::Kind::Stop, nullptr, 1.f);
    }
}

void AudioSource::Pause() {
    if (auto* sys = world().findSystem<AudioSystem>(); sys && id_ && sys->mixer().pause(id_))
        report(SoundEvent::Kind::Pause, nullptr, 1.f);
}

void AudioSource::UnPause() {
    if (auto* sys = world().findSystem<AudioSystem>(); sys && id_ && sys->mixer().unpause(id_))
        report(SoundEvent::Kind::UnPause, nullptr, 1.f);
}

bool AudioSource::isPaused() const {
    const auto* sys = world().findSystem<AudioSystem>();
    return sys && id_ && sys->mixer().isPaused(id_);
}

void AudioSource::report(SoundEvent::Kind kind, const AudioClip* played, float volumeScale) const {
    const auto* sys = world().findSystem<AudioSystem>();
    if (!sys || !sys->observed()) return;
    SoundEvent e;
    e.kind = kind;
    e.source = this;
    if (played) e.clip = played->name();
    // Leaves out group, master and distance: volume 0.5 at scale 0.4 reports 0.2.
    e.volume = volume * volumeScale;
    e.pitch = pitch;
    e.loop = loop;
    sys->notify(e);
}

bool AudioSource::isPlaying() const {
    const auto* sys = world().findSystem<AudioSystem>();
    return sys && id_ && sys->mixer().isPlaying(id_);
}

double AudioSource::time() const {
    const auto* sys = world().findSystem<AudioSystem>();
    return sys && id_ ? sys->mixer().time(id_) : 0.0;
}

void AudioSource::setTime(double seconds) {
    if (auto* sys = world().findSystem<AudioSystem>(); sys && id_) sys->mixer().setTime(id_, seconds);
}

void AudioSource::onEnable() {
    world().system<AudioSystem>().attach(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
    placed_ = false;  // enabled again elsewhere, it has not moved there
    if (auto* sys = world().findSystem<AudioSystem>()) {
        // Calls the mixer directly, so disabling reports no Stop event. The id is kept, and
        // enabling again reuses the source.
        if (id_) sys->mixer().stop(id_);
        // The system holds a raw pointer and syncs it every frame, so it must be dropped here.
        sys->detach(*this);
    }
}

void AudioSource::onDestroy() {
    if (auto* sys = world().findSystem<AudioSystem>(); sys && id_) sys->mixer().destroySource(id_);
    id_ = 0;
}

}  // namespace nh
