#pragma once
// The books of every sound: sources with their settings, the voices each one is
// sounding, mixer groups, the listener and the engine clock. A voice lasts its
// clip's length divided by its pitch on the engine clock (never the wall
// clock), so is-playing answers the same in a headless run and in a window. The
// mixer works out each voice's gain and hands the result to its backend.
//
// Gain of a voice = master × group volume (the ungrouped volume for a source in
// no group) × source volume × one-shot scale ×
// (1 − spatialBlend + spatialBlend × distance factor). The distance factor is 1
// up to minDistance and 0 from maxDistance; between, with rolloff 0 it falls
// linearly, with rolloff r > 0 it is min / (min + r × (d − min)) (a room's
// inverse fall-off), faded to 0 over the last quarter of [min, max].
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <vector>

namespace nh {

struct SourceSettings {
    float volume = 1.f;         // [0, 1]
    float pitch = 1.f;          // [Limit: >= 0]; 2 plays twice as fast and lasts half as long
    bool loop = false;          // the main voice repeats until stopped; one-shots never loop
    float spatialBlend = 0.f;   // [0, 1]: 0 is 2D, 1 fully 3D
    float minDistance = 1.f;    // full volume up to here
    float maxDistance = 500.f;  // silent from here on
    float rolloff = 0.f;        // [Limit: >= 0]; 0: linear fall-off, else inverse with this factor
    std::string mixerGroup{};   // empty: no group

    bool operator==(const SourceSettings&) const = default;
};

class AudioMixer {
public:
    // startTime: the engine clock's reading when the mixer is made.
    explicit AudioMixer(std::unique_ptr<AudioBackend> backend, double startTime = 0.0);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    SourceId createSource(const SourceSettings& settings = {});
    void destroySource(SourceId source);  // its voices stop
    bool hasSource(SourceId source) const;

    // Applies the settings to every voice of the source at once.
    void configure(SourceId source, const SourceSettings& settings);
    const SourceSettings* settings(SourceId source) const;
    void setVolume(SourceId source, float volume);
    void setPitch(SourceId source, float pitch);
    void setLoop(SourceId source, bool loop);
    void setPosition(SourceId source, const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.f));

    // Starts the main voice from the beginning (a main voice already sounding is
    // cut off); one-shots go on. A null or empty clip plays nothing. Returns the voice or 0.
    VoiceId play(SourceId source, const ClipRef& clip);
    // Adds a voice at volumeScale × the source's volume, beside whatever sounds already.
    VoiceId playOneShot(SourceId source, const ClipRef& clip, float volumeScale = 1.f);
    void stop(SourceId source);  // every voice of the source, one-shots included
    // Holds every voice of the source where it is, silent, until unpause; play,
    // playOneShot and stop end the hold first. Pausing a silent source does nothing.
    // Returns whether the call changed the source.
    bool pause(SourceId source);
    bool unpause(SourceId source);
    bool isPaused(SourceId source) const;
    // Any voice of the source sounding, main or one-shot (a paused one does not).
    bool isPlaying(SourceId source) const;
    int voiceCount(SourceId source) const;
    int totalVoices() const;
    // Seconds into the main voice's clip; 0 without a main voice.
    double time(SourceId source) const;
    void setTime(SourceId source, double seconds);
    // The gain last handed to the backend for the source's main voice (else its first one-shot); 0 when silent.
    float currentGain(SourceId source) const;

    void setGroupVolume(std::string_view group, float volume);
    float groupVolume(std::string_view group) const;  // 1 for a group never set
    // The volume of every source in no group (1 unless set).
    void setUngroupedVolume(float volume);
    float ungroupedVolume() const { return ungrouped_; }
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void setListener(const ListenerPose& pose);
    const ListenerPose& listener() const { return listener_; }
    // The reverb that spatial voices are heard through (handed to the backend when it changes).
    void setReverb(const ReverbSettings& reverb);
    const ReverbSettings& reverb() const { return reverb_; }
    // The distance factor of a source's settings at distance d (see above).
    static float distanceFactor(const SourceSettings& s, float d);

    // Moves the engine clock on by seconds (unscaled frame time) and ends the voices that ran out.
    void advance(double seconds);
    void advanceTo(double time) { advance(time - now_); }
    double now() const { return now_; }

    // Hands every voice over to another backend, each going on from where it is
    // (the window frontend swaps the recording backend for OpenAL this way).
    void replaceBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

private:
    struct Voice {
        VoiceId id = 0;
        ClipRef clip;
        float scale = 1.f;
        double position = 0.0;  // seconds into the clip
        float gain = 0.f;       // as last handed to the backend
        bool oneShot = false;
    };
    struct Source {
        SourceSettings settings;
        int group = -1;  // index into groups_, resolved when the settings change
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        std::vector<Voice> voices;
        bool paused = false;  // its voices stand still (never with no voices)
    };
    struct Group {
        std::string name;
        float volume = 1.f;
    };

    Source* find(SourceId source);
    const Source* find(SourceId source) const;
    int groupIndex(std::string_view name);
    float gainOf(const Source& s, const Voice& v) const;
    float pitchOf(const Source& s) const;
    VoiceParams paramsOf(const Source& s, const Voice& v) const;
    VoiceId startVoice(SourceId id, Source& s, const ClipRef& clip, float scale, bool oneShot);
    void refreshGains(Source& s);
    void refreshAll();

    std::unique_ptr<AudioBackend> backend_;
    std::map<SourceId, Source> sources_;  // ordered: ends in one frame are reported in creation order
    std::vector<Group> groups_;
    ListenerPose listener_;
    ReverbSettings reverb_;
    float master_ = 1.f;
    float ungrouped_ = 1.f;
    double now_ = 0.0;
    SourceId nextSource_ = 1;
    VoiceId nextVoice_ = 1;
};

}  // namespace nh
