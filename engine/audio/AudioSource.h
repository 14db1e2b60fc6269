#pragma once
// A sound source on a scene object. Its fields are set in scenes or by code and
// take effect at once on what is playing (the audio system copies them every
// frame, and Play copies them first). The source sits at its object's world
// position; spatialBlend decides how much that position matters.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundEvent.h"
#include "engine/core/Component.h"

#include <string>

namespace nh {

class AudioMixer;
struct SourceSettings;

class AudioSource final : public Component {
public:
    ClipRef clip;                // what Play plays
    float volume = 1.f;          // [0, 1]
    float pitch = 1.f;           // [Limit: >= 0]
    bool loop = false;
    bool playOnAwake = true;     // play clip each time the source is enabled
    float spatialBlend = 0.f;    // 0: 2D, 1: fully 3D
    float minDistance = 1.f;
    float maxDistance = 500.f;
    // How a placed sound falls off: 0 falls linearly from minDistance to silence at
    // maxDistance; above 0 it falls as minDistance / (minDistance + rolloff × (d − minDistance)),
    // as sound does in a room, fading out over the last quarter before maxDistance.
    float rolloff = 0.f;
    std::string mixerGroup;      // empty: no group

    // Plays clip from the beginning (cutting off an earlier Play); one-shots go on.
    void Play();
    // Plays a clip once beside whatever sounds, at volumeScale × volume.
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.f);
    // Silences every voice of the source, one-shots included.
    void Stop();
    // Holds everything sounding on the source where it is: silent, isPlaying false,
    // time() kept. UnPause goes on from there; Play, PlayOneShot and Stop end the
    // pause. Pausing a silent source, or unpausing one not paused, does nothing.
    void Pause();
    void UnPause();
    bool isPaused() const;
    // Anything sounding on the source, Play or one-shot, and not paused.
    bool isPlaying() const;
    // Sounds started so far (Play and one-shots), and the clip of the latest.
    int playCount() const { return playCount_; }
    const ClipRef& lastPlayed() const { return lastPlayed_; }
    // Seconds into the clip that Play started; 0 when it is not playing.
    double time() const;
    void setTime(double seconds);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    SourceId sourceId() const { return id_; }
    // Copies fields, position and velocity (its move over dt seconds) into the
    // mixer: the audio system's frame step. dt 0 leaves the velocity as it was.
    void sync(AudioMixer& mixer, float dt = 0.f);

private:
    bool ready();  // creates the mixer source; false while disabled
    void report(SoundEvent::Kind kind, const AudioClip* played, float volumeScale) const;  // to observers
    SourceSettings settings() const;

    SourceId id_ = 0;
    glm::vec3 lastPosition_{0.f};
    glm::vec3 velocity_{0.f};
    bool placed_ = false;  // lastPosition_ holds a position
    int playCount_ = 0;
    ClipRef lastPlayed_;
};

}  // namespace nh
