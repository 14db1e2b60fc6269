#pragma once
// The world's sound: owns the mixer (and through it the backend) and the clip
// generator, moves the audio clock on with the frame's real time, and each frame
// copies the live AudioSource components' settings and positions and the active
// AudioListener's pose (and velocity) into the mixer, and the reverb of the
// room the listener is in.
//
// A new world sounds through a RecordingBackend (headless runs and tests hear
// nothing and can read what played); the window frontend hands it an
// OpenALBackend with useDevice().
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/audio/SoundEvent.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace nh {

class AudioListener;
class AudioSource;
class RecordingBackend;
class ReverbZone;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(World& world);
    SystemOrder order() const override { return SystemOrder::AudioSystem; }
    ~AudioSystem() override;

    AudioMixer& mixer() { return *mixer_; }
    const AudioMixer& mixer() const { return *mixer_; }
    // The process-wide generator (ClipGenerator::standard()).
    ClipGenerator& clips() { return ClipGenerator::standard(); }
    // The generated clip for "clip://name" or "name".
    ClipRef clip(std::string_view nameOrPath) { return clips().clip(nameOrPath); }

    // Voices that sound go on, from where they are, on the new backend.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    // A backend that plays on a sound device (OpenALBackend); false when it is
    // silent, having found no device.
    bool useDevice(std::unique_ptr<AudioBackend> device);
    // The recording backend in use, or nullptr when another one is.
    RecordingBackend* recording();

    // The listener that hears: the most recently enabled one still enabled.
    AudioListener* activeListener() const;

    // The reverb outside every zone (the house default, a furnished room, until set).
    void setDefaultReverb(const ReverbSettings& reverb) { defaultReverb_ = reverb; }
    const ReverbSettings& defaultReverb() const { return defaultReverb_; }
    // The zone holding the listener as of the last frame (the smallest of several), or nullptr.
    ReverbZone* activeZone() const { return zone_; }
    // The reverb heard now: the active zone's, else the default.
    const ReverbSettings& reverb() const { return mixer_->reverb(); }

    void onInput(World& world) override;   // audio clock: right after the frame's time is set
    void onRender(World& world) override;  // settings and positions, after every late handler

    // Metres per second from one frame's move (listener and sources); a jump
    // faster than kMaxSpeed (a teleport, a camera switch) counts as standing still.
    static constexpr float kMaxSpeed = 30.f;
    static glm::vec3 velocity(const glm::vec3& from, const glm::vec3& to, float dt);

    // Observers of every play, one-shot, stop and volume change of a source; the id
    // removes one again. Observers must not add or remove observers.
    int addObserver(std::function<void(const SoundEvent&)> fn);
    void removeObserver(int id);
    bool observed() const { return !observers_.empty(); }
    void notify(const SoundEvent& e) const;

    // Called by the components as they are enabled and disabled.
    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void attach(AudioListener& listener);
    void detach(AudioListener& listener);
    void attach(ReverbZone& zone);
    void detach(ReverbZone& zone);

private:
    void syncListener();
    void syncReverb();

    World& world_;

    std::unique_ptr<AudioMixer> mixer_;
    std::vector<AudioSource*> sources_;      // enabled and active; each detaches before it is freed
    std::vector<AudioListener*> listeners_;  // in the order they were enabled
    std::vector<ReverbZone*> zones_;         // enabled and active
    ReverbZone* zone_ = nullptr;
    ReverbSettings defaultReverb_ = ReverbSettings::houseDefault();
    const AudioListener* lastListener_ = nullptr;  // whose position the velocity is measured from
    glm::vec3 lastListenerPosition_{0.f};
    std::vector<std::pair<int, std::function<void(const SoundEvent&)>>> observers_;
    int nextObserver_ = 1;
};

}  // namespace nh
