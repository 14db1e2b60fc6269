#pragma once
// What the mixer asks of a sound output. The mixer (AudioMixer) keeps the books:
// which voices sound, for how long, at what gain; a backend only makes them heard
// (OpenALBackend) or writes them down (RecordingBackend). Every call carries the
// engine-clock time at which it happens.
//
// A voice is one playing clip. A source may have several voices at once: its
// main voice (Play) and any number of one-shots (PlayOneShot).
#include "engine/audio/AudioClip.h"
#include "engine/audio/ReverbSettings.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace nh {

using SourceId = std::uint32_t;  // 0 is never a valid source
using VoiceId = std::uint64_t;   // 0 is never a valid voice

struct ListenerPose {
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    glm::vec3 velocity{0.f};  // metres per second, for the pitch shift of passing sounds
};

// Everything a backend needs to sound a voice. gain already holds the source
// volume, the one-shot scale, the mixer group, the master volume and the
// distance attenuation; backends do no attenuation of their own.
struct VoiceParams {
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
    float spatialBlend = 0.f;  // 0: heard as 2D; 1: panned from position
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};   // metres per second
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // True when nothing can be heard (no device): every call is accepted and ignored.
    virtual bool silent() const = 0;

    // offset: seconds into the clip to start from.
    virtual void start(VoiceId voice, SourceId source, const ClipRef& clip, const VoiceParams& params, double offset,
                       double now) = 0;
    virtual void stop(VoiceId voice, double now) = 0;      // cut off by the caller
    virtual void finished(VoiceId voice, double now) = 0;  // reached its end on the engine clock
    virtual void setGain(VoiceId voice, float gain, double now) = 0;
    virtual void setPitch(VoiceId voice, float pitch, double now) = 0;
    virtual void setLoop(VoiceId voice, bool loop, double now) = 0;
    virtual void setSpatial(VoiceId voice, float spatialBlend, const glm::vec3& position, const glm::vec3& velocity,
                            double now) = 0;
    virtual void seek(VoiceId voice, double offset, double now) = 0;
    // Holds a voice where it is, silent, until it is resumed (or stopped).
    virtual void pause(VoiceId voice, double now) {}
    virtual void resume(VoiceId voice, double now) {}
    virtual void setListener(const ListenerPose& pose, double now) = 0;
    // The reverb that placed (spatial) voices are heard through: the room the
    // listener is in. A backend without reverb ignores it.
    virtual void setReverb(const ReverbSettings& reverb, double now) = 0;
    // Once per frame, after the mixer's own step.
    virtual void update(double now) {}
};

}  // namespace nh
