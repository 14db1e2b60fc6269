#pragma once
// Sound through OpenAL Soft. Each voice takes an OpenAL source from a pool; each
// clip becomes one OpenAL buffer, made on its first play and kept. The mixer does
// all attenuation, so OpenAL's own distance model is off: positions pan, the
// listener's and sources' velocities shift the pitch of what passes by, and the
// room's reverb is heard through the effects extension where the device has it.
//
// When no device can be opened (a machine without a sound card) the backend
// logs one warning and stays silent: the game goes on, the mixer still keeps
// time. With loopback set, the mix is rendered into memory by render() instead
// of a device (tests, offline checks).
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <span>
#include <string>

namespace nh {

class OpenALBackend : public AudioBackend {
public:
    struct Options {
        std::string deviceName;  // empty: the system's default device
        bool loopback = false;
        int loopbackRate = 44100;
        int maxSources = 64;     // voices beyond this are not heard (one warning)
    };

    OpenALBackend();
    explicit OpenALBackend(Options options);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    bool silent() const override;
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
    void update(double now) override;

    // Loopback only: fills interleaved stereo frames (two floats each). False otherwise.
    bool render(std::span<float> stereo);
    int sampleRate() const;       // of the output, 0 when silent
    int sourcesInUse() const;     // OpenAL sources taken by voices (sounding or running out)
    bool hasReverb() const;       // the device took the reverb effect (false when silent)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nh
