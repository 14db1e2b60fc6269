/*
 * Plays music tracks and one-shot effects through the audio system's mixer, and reports music
 * changes to observers. Each track owns one mixer source, whose volume is the product formed in
 * heard(). PlayMusic() sends the other tracks into their fade-out, and onInput() then moves the
 * duck level and the fades on and removes finished tracks. A track that is dropped passes through
 * end() first, so its source is destroyed before the entry goes.
 */
#include "engine/audio/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace nh {
namespace {
// Negative, NaN and infinite times become 0, which callers take as "at once".
float seconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }
}  // namespace

SoundManager::SoundManager(World& world) : world_(world) {}

SoundManager::~SoundManager() {
    // Looked up with findSystem and checked, since the audio system may be absent by now.
    if (auto* sys = world_.findSystem<AudioSystem>()) {
        for (MusicTrack& t : tracks_) sys->mixer().destroySource(t.source);
        if (sfx_) sys->mixer().destroySource(sfx_);
    }
}

float SoundManager::heard(const MusicTrack& t) const {
    // A volume of 0.8, half faded in, ducked to 0.5 under a global volume of 1, gives 0.8 * 0.5 *
    // 0.5 = 0.2.
    return std::clamp(t.volume, 0.f, 1.f) * t.fade * duck_ * globalMusicVolume_;
}

void SoundManager::apply(const MusicTrack& t) { world_.system<AudioSystem>().mixer().setVolume(t.source, heard(t)); }

void SoundManager::duckMusic(float level, float fadeSeconds) {
    const float target = std::isfinite(level) ? std::clamp(level, 0.f, 1.f) : 1.f;
    if (target == duckTarget_) return;  // already there, or on its way
    duckTarget_ = target;
    const float f = seconds(fadeSeconds);
    // Going from 1 to 0.25 in 1.5 seconds gives 0.75 / 1.5 = 0.5 per second. A rate of 0 means a
    // jump.
    duckRate_ = f > 0.f ? std::abs(duckTarget_ - duck_) / f : 0.f;
    if (!observers_.empty()) {
        MusicEvent e{MusicEvent::Kind::Duck, std::string(), duckTarget_};
        e.fade = f;
        notify(e);
    }
    // With the rate at 0, stepDuck() takes a step of 1, the whole range of targets, so the level
    // changes now rather than at the next onInput().
    if (f <= 0.f) stepDuck(0.f);
}

void SoundManager::stepDuck(float dt) {
    if (duck_ == duckTarget_) return;
    const float step = duckRate_ > 0.f ? duckRate_ * dt : 1.f;
    // The min and max stop the level exactly on the target, so the equality test above ends the
    // stepping.
    duck_ = duck_ < duckTarget_ ? std::min(duckTarget_, duck_ + step) : std::max(duckTarget_, duck_ - step);
    for (const MusicTrack& t : tracks_) apply(t);
}

// Leaves the entry in tracks_; the caller must erase it.
void SoundManager::end(MusicTrack& t) {
    world_.system<AudioSystem>().mixer().destroySource(t.source);
    t.source = 0;
    if (!observers_.empty()) notify({MusicEvent::Kind::Stop, t.clip ? t.clip->name() : std::string()});
}

int SoundManager::addObserver(std::function<void(const MusicEvent&)> fn) {
    observers_.emplace_back(nextObserver_, std::move(fn));
    return nextObserver_++;
}

void SoundManager::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void SoundManager::notify(const MusicEvent& e) const {
    for (const auto& o : observers_) o.second(e);
}

void SoundManager::fadingOut(const MusicTrack& t, float fadeSeconds) const {
    if (observers_.empty()) return;
    // The clip is used unchecked because PlayMusic() admits no track without one.
    MusicEvent e{MusicEvent::Kind::FadeOut, t.clip->name()};
    e.fade = fadeSeconds;
    notify(e);
}

int SoundManager::PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
    if (!clip || clip->empty()) {
        log::warn("Audio: music without a clip was not played");
        return 0;
    }
    for (MusicTrack& t : tracks_) {
        if (t.state == FadeState::Out) continue;  // already on its way out
        t.state = FadeState::Out;
        // The rate starts from the present fade, so a track only half faded in still takes its
        // full time: 0.5 over 2 seconds is 0.25 per second. The time is the one given when that
        // track was started.
        t.fadeRate = t.fadeOut > 0.f ? t.fade / t.fadeOut : 0.f;
        if (t.fadeRate > 0.f) fadingOut(t, t.fadeOut);
    }
    std::erase_if(tracks_, [this](MusicTrack& t) {
        if (t.state != FadeState::Out || t.fadeRate > 0.f) return false;
        end(t);  // no fade-out: it stops at once
        return true;
    });

    AudioMixer& mixer = world_.system<AudioSystem>().mixer();
    MusicTrack t;
    t.id = nextId_++;
    t.clip = clip;
    t.volume = std::isfinite(volume) ? volume : 1.f;
    t.loop = loop;
    t.persist = persist;
    t.fadeIn = seconds(fadeInSeconds);
    t.fadeOut = seconds(fadeOutSeconds);
    t.fade = t.fadeIn > 0.f ? 0.f : 1.f;
    t.state = t.fadeIn > 0.f ? FadeState::In : FadeState::Full;
    t.scene = world_.activeScene();
    SourceSettings s;
    s.loop = loop;
    s.mixerGroup = kMusicGroup;
    // Needs fade and volume set above, so that a track fading in starts at 0 instead of sounding
    // at full level until the next onInput().
    s.volume = std::clamp(heard(t), 0.f, 1.f);
    t.source = mixer.createSource(s);
    mixer.play(t.source, clip);
    tracks_.push_back(t);
    if (!observers_.empty()) {
        MusicEvent e{MusicEvent::Kind::Play, clip->name(), t.volume, loop, t.fadeIn};
        notify(e);
    }
    return t.id;
}

void SoundManager::StopAllMusic(float fadeSeconds) {
    const float f = seconds(fadeSeconds);
    std::erase_if(tracks_, [&](MusicTrack& t) {
        if (f <= 0.f) {
            end(t);
            return true;
        }
        // A track already fading out keeps the quicker of the two fades.
        const float rate = t.fade / f;
        // With fade 0.6 and f 3 the rate is 0.2 per second; a track already leaving at 0.5 keeps
        // that, and no second FadeOut is reported.
        if (t.state != FadeState::Out || rate > t.fadeRate) {
            t.fadeRate = rate;
            fadingOut(t, f);
        }
        t.state = FadeState::Out;
        return false;
    });
}

void SoundManager::PlaySfx(const ClipRef& clip) {
    if (!clip || clip->empty()) return;
    AudioMixer& mixer = world_.system<AudioSystem>().mixer();
    // Effects share one source, made on first use and made again if the mixer no longer has it.
    if (!sfx_ || !mixer.hasSource(sfx_)) {
        SourceSettings s;
        s.mixerGroup = kSfxGroup;
        sfx_ = mixer.createSource(s);
    }
    mixer.playOneShot(sfx_, clip, 1.f);
}

void SoundManager::setGlobalMusicVolume(float volume) {
    if (!std::isfinite(volume)) {
        log::warn("Audio: music volume {} ignored", volume);
        return;
    }
    globalMusicVolume_ = volume;
    if (!observers_.empty()) notify({MusicEvent::Kind::Volume, std::string(), volume});
    for (const MusicTrack& t : tracks_) apply(t);
}

const SoundManager::MusicTrack* SoundManager::track(int id) const {
    for (const MusicTrack& t : tracks_)
        if (t.id == id) return &t;
    return nullptr;
}

float SoundManager::trackVolume(int id) const {
    const MusicTrack* t = track(id);
    // An unknown or ended track reads as 0.
    return t ? std::clamp(heard(*t), 0.f, 1.f) : 0.f;
}

void SoundManager::onInput(World& world) {
    // Unscaled time keeps fades at their real length when game time is slowed or stopped.
    const float dt = world.time().unscaledDeltaTime();
    // Comes before the empty check so that ducking advances even with no music playing.
    stepDuck(dt);
    if (tracks_.empty()) return;
    AudioMixer& mixer = world_.system<AudioSystem>().mixer();
    std::erase_if(tracks_, [&](MusicTrack& t) {
        if (!mixer.isPlaying(t.source)) {  // a track without loop came to its end
            end(t);
            return true;
        }
        if (t.state == FadeState::In) {
            // Only a fadeIn above 0 leads to this state, so the division is sound.
            t.fade = std::min(1.f, t.fade + dt / t.fadeIn);
            if (t.fade >= 1.f) t.state = FadeState::Full;
        } else if (t.state == FadeState::Out) {
            t.fade = std::max(0.f, t.fade - dt * t.fadeRate);
            if (t.fade <= 1e-6f) {
                end(t);
                return true;
            }
        } else {
            // A track at full level needs no update here: duck and global volume changes apply
            // themselves.
            return false;
        }
        apply(t);
        return false;
    });
}

void SoundManager::onSceneUnloading(World&, Scene& scene) {
    std::erase_if(tracks_, [&](MusicTrack& t) {
        // Persistent tracks and those started under another scene play on; the rest stop without a
        // fade.
        if (t.persist || t.scene != &scene) return false;
        end(t);
        return true;
    });
}

}  // namespace nh
