/*
 * Turns two observed values into music commands: the player state sets the ducking, and isDead
 * starts or stops the level track. onCreate settles which manager holds Instance, and onStart
 * makes both subscriptions. PlaySFX and Change are the direct way in, by list index, and all sound
 * goes through the shared SoundManager.
 */
#include "game/audio_fx/AudioManager.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/player/PlayerDie.h"

namespace game {

void AudioManager::onCreate() {
    AudioManager* live = Instance.get();
    // A manager already being destroyed does not count as live, so its successor can take the
    // slot.
    if (live && live != this && !live->destroying()) {
        world().destroy(object());
        return;
    }
    Instance = nh::Ref<AudioManager>(this);
}

void AudioManager::onStart() {
    // Subscribed before the player check below, so ducking works even in a scene without a
    // PlayerDie. Any state other than Hiding brings the music back to full share.
    GameController::playerState.subscribe(this, [this](PlayerState s) {
        auto& sound = world().system<nh::SoundManager>();
        if (s == PlayerState::Hiding) sound.duckMusic(kHideDuck, kHideDuckSeconds);
        else sound.duckMusic(1.f, kHideReturnSeconds);
    });
    PlayerDie* pd = world().findFirst<PlayerDie>();
    playerDie = nh::Ref<PlayerDie>(pd);
    if (!pd) return;  // a scene without a player has no automatic music
    if (listMusic.empty())
        nh::log::warn("AudioManager on '{}': listMusic is empty; the level has no music", object().name());
    // The current value comes at once: the level music starts now.
    pd->isDead.subscribe(this, [this](const bool& dead) { onDeadChanged(dead); });
}

void AudioManager::onDestroy() {
    // The music outlives the scene: it does not stay ducked for a player who is gone.
    if (Instance.get() == this)
        if (auto* sound = world().findSystem<nh::SoundManager>()) sound->duckMusic(1.f, 0.f);
}

// Going from dead back to alive starts the level track again.
void AudioManager::onDeadChanged(bool dead) {
    auto& sound = world().system<nh::SoundManager>();
    if (dead) {
        sound.StopAllMusic(kDeathFadeOut);
        return;
    }
    if (listMusic.empty()) return;  // warned when it started
    // The second true keeps the track going past its scene; Change passes false there.
    sound.PlayMusic(listMusic[0], kLevelVolume, true, true, kLevelFadeIn, kLevelFadeOut);
}

void AudioManager::PlaySFX(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= listSFX.size()) {
        nh::log::warn("AudioManager: PlaySFX({}) is outside listSFX ({} clips); nothing played", i, listSFX.size());
        return;
    }
    world().system<nh::SoundManager>().PlaySfx(listSFX[static_cast<std::size_t>(i)]);
}

void AudioManager::Change(int a) {
    if (a < 0 || static_cast<std::size_t>(a) >= listMusic.size()) {
        nh::log::warn("AudioManager: Change({}) is outside listMusic ({} tracks); the music stays", a,
                      listMusic.size());
        return;
    }
    // Plays at volume 1, so Change(0) is louder than the same track started as level music at 0.3.
    world().system<nh::SoundManager>().PlayMusic(listMusic[static_cast<std::size_t>(a)], 1.f, true, false, 0.f,
                                                 kChangeFadeOut);
}

void AudioManager::SetVolumeMusic(float value) { world().system<nh::SoundManager>().setGlobalMusicVolume(value); }

}  // namespace game
