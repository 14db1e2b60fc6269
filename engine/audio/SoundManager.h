#pragma once
// Music tracks with fades, one-shot sound effects and a global music volume:
// one per World, an engine service that belongs to no scene object, so it and
// the music it keeps go on across scene loads.
//
// Fades run on the frame's real (unscaled) time, like the sound they shape:
// a fade started before the game is paused goes on while it is paused.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MusicEvent.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <utility>
#include <vector>

namespace nh {

class Scene;

class SoundManager : public EngineSystem {
public:
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kSfxGroup = "SFX";

    enum class FadeState { In, Full, Out };
    struct MusicTrack {
        int id = 0;
        ClipRef clip;
        float volume = 1.f;       // the track's own volume, before fade and global volume
        bool loop = true;
        bool persist = false;     // kept across scene loads
        float fadeIn = 0.f;       // seconds
        float fadeOut = 0.f;      // seconds, used when it is stopped by the next PlayMusic
        float fade = 0.f;         // [0, 1]
        float fadeRate = 0.f;     // per second while fading out
        FadeState state = FadeState::In;
        SourceId source = 0;
        const Scene* scene = nullptr;  // the active scene when it started (non-persistent tracks end with it)
    };

    explicit SoundManager(World& world);
    SystemOrder order() const override { return SystemOrder::SoundManager; }
    ~SoundManager() override;

    // Stops every track with its own fade-out and fades the new one in from
    // silence to volume over fadeInSeconds (0: at once). Returns the track's id,
    // 0 when clip is null or empty.
    int PlayMusic(const ClipRef& clip, float volume = 1.f, bool loop = true, bool persist = false,
                  float fadeInSeconds = 0.f, float fadeOutSeconds = 0.f);
    // Fades every track out over fadeSeconds (0: at once), whatever their own fade-outs.
    void StopAllMusic(float fadeSeconds = 0.f);
    // Plays the clip once at full volume; effects may overlap.
    void PlaySfx(const ClipRef& clip);

    // Scales all music at once, playing or not. Default 1. The stored value is
    // kept as set; what is heard is limited to [0, 1].
    float globalMusicVolume() const { return globalMusicVolume_; }
    void setGlobalMusicVolume(float volume);

    // Lowers all music to level × its volume (hiding: the house holds its breath),
    // gliding there linearly over seconds of real time (0: at once); 1 brings it
    // back. A new duck starts from wherever the last one got to; one to the
    // level the music already has or glides to changes nothing.
    void duckMusic(float level, float seconds);
    float musicDuck() const { return duck_; }        // now, [0, 1]
    float musicDuckTarget() const { return duckTarget_; }

    // Tracks still sounding (fading out included), oldest first.
    const std::vector<MusicTrack>& tracks() const { return tracks_; }
    const MusicTrack* track(int id) const;
    // The volume heard from a track: volume × fade × duck × global volume; 0 once it has ended.
    float trackVolume(int id) const;
    bool isMusicPlaying() const { return !tracks_.empty(); }

    // Observers of every music start, fade-out, end and global volume change; the
    // id removes one again. Observers must not add or remove observers.
    int addObserver(std::function<void(const MusicEvent&)> fn);
    void removeObserver(int id);

    void onInput(World& world) override;  // after the audio system's clock
    void onSceneUnloading(World& world, Scene& scene) override;

private:
    void apply(const MusicTrack& t);
    float heard(const MusicTrack& t) const;
    void stepDuck(float dt);
    void end(MusicTrack& t);
    void notify(const MusicEvent& e) const;
    void fadingOut(const MusicTrack& t, float seconds) const;

    World& world_;
    std::vector<MusicTrack> tracks_;
    SourceId sfx_ = 0;
    float globalMusicVolume_ = 1.f;
    float duck_ = 1.f;
    float duckTarget_ = 1.f;
    float duckRate_ = 0.f;  // per second, towards the target
    int nextId_ = 1;
    std::vector<std::pair<int, std::function<void(const MusicEvent&)>>> observers_;
    int nextObserver_ = 1;
};

}  // namespace nh
