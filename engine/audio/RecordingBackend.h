#pragma once
// A backend that hears nothing and writes everything down: each start, stop,
// end and change of gain, pitch, loop, position, listener or reverb, with the engine
// time at which it happened. Tests and headless runs read it to see what played,
// when, how loud and how high.
//
// A steady run records without allocating: the events live in a ring whose room
// for maxEvents is set aside at the first event (untouched memory costs nothing
// until written), and a voice that ended long ago lends its table entry to the
// next one that starts.
#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nh {

enum class AudioEventKind { Start, Stop, Finish, Gain, Pitch, Loop, Spatial, Seek, Listener, Reverb, Pause, Resume };

struct AudioEvent {
    double time = 0.0;
    AudioEventKind kind = AudioEventKind::Start;
    VoiceId voice = 0;
    SourceId source = 0;
    std::string clip;      // the clip's name (every kind but Listener and Reverb); Reverb: the preset's name
    float gain = 0.f;      // the voice's values after the event
    float pitch = 1.f;
    bool loop = false;
    float spatialBlend = 0.f;
    glm::vec3 position{0.f};  // Listener: the listener's
    glm::vec3 velocity{0.f};  // Spatial and Listener
    double offset = 0.0;   // Start and Seek: seconds into the clip
};

// The last known state of one voice.
struct RecordedVoice {
    SourceId source = 0;
    std::string clip;
    VoiceParams params;
    double startedAt = 0.0;
    double endedAt = -1.0;  // -1 while it sounds
    bool sounding() const { return endedAt < 0.0; }
};

class RecordingBackend : public AudioBackend {
public:
    // Keeps at most maxEvents; older events are dropped first (long headless runs).
    explicit RecordingBackend(std::size_t maxEvents = 1u << 16);
    // A voice that ended at least this long ago may be forgotten when another starts.
    static constexpr double kForgetEndedAfter = 10.0;

    bool silent() const override { return true; }
    void start(VoiceId voice, SourceId source, const ClipRef& clip, const VoiceParams& params, double offset,
               double now) override;
    void stop(VoiceId voice, double now) override;
    void finished(VoiceId voice, double now) override;
    void setGain(VoiceId voice, float gain, double now) override;
    void setPitch(VoiceId voice, float pitch, double now) override;
    void setLoop(VoiceId voice, bool loop, double now) override;
    void setSpatial(VoiceId voice, float spatialBlend, const glm::vec3& position, const glm::vec3& velocity,
                    double now) override;
    void seek(VoiceId voice, double offset, double now) override;
    void pause(VoiceId voice, double now) override;
    void resume(VoiceId voice, double now) override;
    void setListener(const ListenerPose& pose, double now) override;
    void setReverb(const ReverbSettings& reverb, double now) override;

    std::vector<AudioEvent> events() const;  // oldest first
    std::size_t eventCount() const { return events_.size(); }
    std::size_t dropped() const { return dropped_; }
    void clear();  // forgets the events, keeps the voices

    // Start events, optionally only those of one clip name.
    std::vector<AudioEvent> starts(std::string_view clip = {}) const;
    std::vector<AudioEvent> eventsOf(VoiceId voice) const;
    int count(AudioEventKind kind) const;
    const RecordedVoice* voice(VoiceId voice) const;
    std::vector<VoiceId> soundingVoices() const;  // in start order
    const ListenerPose& listener() const { return listener_; }
    const ReverbSettings& reverb() const { return reverb_; }

private:
    void record(AudioEventKind kind, VoiceId voice, double now, double offset = 0.0);
    AudioEvent& nextEvent();  // the slot of a new event: a fresh one, or the oldest when full
    AudioEvent& freshEvent(AudioEventKind kind, double now);  // that slot cleared, of this kind and time
    RecordedVoice* findVoice(VoiceId voice) {
        return const_cast<RecordedVoice*>(static_cast<const RecordingBackend*>(this)->voice(voice));
    }
    template <typename Fn>
    void forEachEvent(Fn&& fn) const {
        for (std::size_t i = 0; i < events_.size(); ++i) fn(events_[(head_ + i) % events_.size()]);
    }

    std::size_t maxEvents_;
    std::size_t dropped_ = 0;
    std::vector<AudioEvent> events_;  // a ring once full: the oldest at head_
    std::size_t head_ = 0;
    struct Voice {
        VoiceId id = 0;
        RecordedVoice v;
    };
    static constexpr std::size_t kVoicesReserved = 256;
    std::vector<Voice> voices_;  // a few dozen at a time: found by walking
    ListenerPose listener_;
    ReverbSettings reverb_;
};

}  // namespace nh
