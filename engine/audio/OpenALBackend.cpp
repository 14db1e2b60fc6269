// OpenAL Soft output.
//
// Coordinates: the engine's world is left-handed (+z forward); OpenAL's is
// right-handed (-z forward), so every position and direction handed over has its
// z negated.
//
// Spatial blend: OpenAL has no blend between 2D and 3D, and the mixer already
// applies the blend to the gain, so a voice with a blend of 0.5 or more is
// placed at its position (panned, moving with its velocity), anything less
// plays centred on the listener.
//
// Reverb: where the device has the effects extension, one reverb effect in one
// effect slot; every placed voice sends to it, centred ones (music, the
// interface) stay dry. A dry room empties the slot. Without the extension
// (some drivers) every voice is heard dry and nothing else changes.
//
// A voice that the mixer reports as finished may still have a few milliseconds
// queued in OpenAL; it runs out on its own and its source returns to the pool
// when OpenAL reports it stopped.
#include "engine/audio/OpenALBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nh {

// Plays the mixer's voices through OpenAL, on a sound device or into memory through a loopback
// device. start() pairs a voice with a pooled source and with a buffer that is shared by all
// voices playing the same clip; the setters then find the source by voice id. stop() returns the
// source to the pool at once, while finished() leaves it draining until update() sees that it has
// ended. Without a context the backend is silent and its calls do nothing. close() takes
// everything down in the order OpenAL needs.
struct OpenALBackend::Impl {
    Options options;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    int rate = 0;
    bool warnedPool = false;

    struct Buffer {
        ALuint id = 0;
        ClipRef clip;  // keeps the clip's address from being reused by another clip
    };
    // Filled by bufferFor() and emptied only in close(), so a clip is converted and uploaded once
    // however many voices play it.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<VoiceId, ALuint> voices;
    std::vector<ALuint> draining;  // finished on the engine clock, still sounding in OpenAL
    std::vector<ALuint> freeSources;
    // Sources generated so far, whether playing, draining or free. Pooled sources are kept, so it
    // does not go down when a voice ends.
    int created = 0;

    struct Efx {
        LPALGENEFFECTS genEffects = nullptr;
        LPALDELETEEFFECTS deleteEffects = nullptr;
        LPALEFFECTI effecti = nullptr;
        LPALEFFECTF effectf = nullptr;
        LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
        LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
        LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
        ALuint effect = 0;
        ALuint slot = 0;
    } efx;
    bool reverbReady = false;  // the effect and its slot exist

    bool open();
    void close();
    // OpenAL calls act on whichever context is current, and other code may have switched it, so
    // methods call this before they touch a source or the listener.
    void makeCurrent() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    ALuint bufferFor(const ClipRef& clip);
    ALuint acquire();
    void release(ALuint src);
    ALuint voiceSource(VoiceId v) const {
        auto it = voices.find(v);
        return it == voices.end() ? 0 : it->second;
    }
    // Pooled sources keep their last settings, so both branches set every property. A blend of 0.5
    // is placed and 0.49 is centred: relative to the listener at distance zero, it stays put
    // however the listener moves.
    void place(ALuint src, float blend, const glm::vec3& p, const glm::vec3& v) const {
        const bool placed = blend >= 0.5f;
        if (placed) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, p.x, p.y, -p.z);
            alSource3f(src, AL_VELOCITY, v.x, v.y, -v.z);
        } else {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
            alSource3f(src, AL_VELOCITY, 0.f, 0.f, 0.f);
        }
        // A centred voice has its send cleared explicitly, since the source may still be connected
        // to the slot from an earlier placed voice.
        if (reverbReady)
            alSource3i(src, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(placed ? efx.slot : AL_EFFECTSLOT_NULL), 0,
                       AL_FILTER_NULL);
    }
    void openReverb();
    void applyReverb(const ReverbSettings& r) const;
};

// Needs a current context. reverbReady turns true only once the effect, the slot and the reverb
// type have all been accepted; on any other path voices play dry.
void OpenALBackend::Impl::openReverb() {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
        log::info("Audio: the sound device has no room effects; sounds are heard dry");
        return;
    }
    auto proc = [](const char* name) { return alGetProcAddress(name); };
    efx.genEffects = reinterpret_cast<LPALGENEFFECTS>(proc("alGenEffects"));
    efx.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(proc("alDeleteEffects"));
    efx.effecti = reinterpret_cast<LPALEFFECTI>(proc("alEffecti"));
    efx.effectf = reinterpret_cast<LPALEFFECTF>(proc("alEffectf"));
    efx.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(proc("alGenAuxiliaryEffectSlots"));
    efx.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(proc("alDeleteAuxiliaryEffectSlots"));
    efx.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(proc("alAuxiliaryEffectSloti"));
    if (!efx.genEffects || !efx.deleteEffects || !efx.effecti || !efx.effectf || !efx.genSlots || !efx.deleteSlots ||
        !efx.sloti) {
        log::info("Audio: the sound device has no room effects; sounds are heard dry");
        return;
    }
    // OpenAL holds an error until it is read, so an old one is cleared here to keep it from being
    // blamed on the calls below.
    alGetError();
    efx.genEffects(1, &efx.effect);
    efx.genSlots(1, &efx.slot);
    if (alGetError() == AL_NO_ERROR) {
        efx.effecti(efx.effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        if (alGetError() == AL_NO_ERROR) {
            reverbReady = true;
            return;
        }
    }
    log::info("Audio: the sound device has no reverb; sounds are heard dry");
    if (efx.slot) efx.deleteSlots(1, &efx.slot);
    if (efx.effect) efx.deleteEffects(1, &efx.effect);
    efx.slot = efx.effect = 0;
    alGetError();
}

void OpenALBackend::Impl::applyReverb(const ReverbSettings& r) const {
    if (!reverbReady) return;
    // An empty slot adds nothing, so voices can stay connected to it and need no change when the
    // room turns dry or wet.
    if (r.dry()) {
        efx.sloti(efx.slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return;
    }
    // Limited to what the effect accepts; a value outside is refused, not clamped, by OpenAL.
    auto set = [this](ALenum param, float v, float lo, float hi) {
        // std::clamp lets NaN through, so non-finite values take the lower limit: a decay time of
        // 30 becomes 20, and NaN becomes 0.1.
        efx.effectf(efx.effect, param, std::isfinite(v) ? std::clamp(v, lo, hi) : lo);
    };
    set(AL_REVERB_DENSITY, r.density, 0.f, 1.f);
    set(AL_REVERB_DIFFUSION, r.diffusion, 0.f, 1.f);
    set(AL_REVERB_GAIN, r.gain, 0.f, 1.f);
    set(AL_REVERB_GAINHF, r.gainHF, 0.f, 1.f);
    set(AL_REVERB_DECAY_TIME, r.decayTime, 0.1f, 20.f);
    set(AL_REVERB_DECAY_HFRATIO, r.decayHFRatio, 0.1f, 2.f);
    set(AL_REVERB_REFLECTIONS_GAIN, r.reflectionsGain, 0.f, 3.16f);
    set(AL_REVERB_REFLECTIONS_DELAY, r.reflectionsDelay, 0.f, 0.3f);
    set(AL_REVERB_LATE_REVERB_GAIN, r.lateGain, 0.f, 10.f);
    set(AL_REVERB_LATE_REVERB_DELAY, r.lateDelay, 0.f, 0.1f);
    // The slot takes a copy of the effect: it is loaded again after every change.
    efx.sloti(efx.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(efx.effect));
}

// Leaves either a current context or none at all; every failure ends with context null, which is
// what silent() reads.
bool OpenALBackend::Impl::open() {
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            log::warn("Audio: rendering into memory is not available; the game goes on without sound");
            return false;
        }
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = openLoopback && renderSamples ? openLoopback(nullptr) : nullptr;
        if (!device) {
            log::warn("Audio: rendering into memory is not available; the game goes on without sound");
            return false;
        }
        rate = std::max(options.loopbackRate, 8000);
        // A loopback device has to be told its format, given here as key and value pairs ended by
        // 0. Stereo floats match the buffer that render() passes on.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                ALC_FREQUENCY, rate, 0};
        context = alcCreateContext(device, attrs);
    } else {
        device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
        if (!device) {
            log::warn("Audio: no sound device could be opened; the game goes on without sound");
            return false;
        }
        context = alcCreateContext(device, nullptr);
        ALCint r = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &r);
        rate = r;
    }
    if (!context) {
        log::warn("Audio: the sound device could not be started; the game goes on without sound");
        // The device is already open here; close() gives it back and copes with the missing
        // context.
        close();
        return false;
    }
    makeCurrent();
    alDistanceModel(AL_NONE);  // the mixer attenuates
    alGetError();
    openReverb();
    return true;
}

// Also runs after a failed open(), so it skips what was never made and resets the fields, and a
// second call finds nothing to do. Sources go first, as they hold on to both the buffers and the
// reverb slot.
void OpenALBackend::Impl::close() {
    if (context) {
        makeCurrent();
        for (auto& [v, src] : voices) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (ALuint src : draining) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (ALuint src : freeSources) alDeleteSources(1, &src);
        // The slot before its effect, and both before the context goes.
        if (reverbReady) {
            efx.deleteSlots(1, &efx.slot);
            efx.deleteEffects(1, &efx.effect);
        }
        // Buffers last: OpenAL refuses to delete a buffer still attached to a source.
        for (auto& [p, b] : buffers) alDeleteBuffers(1, &b.id);
        // A context should not be current when it is destroyed. If another one is current, it is
        // left alone.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    voices.clear();
    draining.clear();
    freeSources.clear();
    buffers.clear();
    reverbReady = false;
    efx.slot = efx.effect = 0;
    context = nullptr;
    if (device) alcCloseDevice(device);
    device = nullptr;
    rate = 0;
}

// Returns the clip's buffer, uploading it on first use, or 0 on failure. A failure is not
// remembered, so the next start of that clip tries again.
ALuint OpenALBackend::Impl::bufferFor(const ClipRef& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
    std::vector<std::int16_t> pcm(clip->samples().size());
    // Clamping first keeps the cast within 16 bits: 0.5 becomes 16384, and 1.7 becomes 32767
    // instead of overflowing.
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); });
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        log::warn("Audio: clip '{}' could not be loaded into the sound device", clip->name());
        if (alIsBuffer(id)) alDeleteBuffers(1, &id);
        return 0;
    }
    buffers.emplace(clip.get(), Buffer{id, clip});
    return id;
}

// Reuses a free source before making one, and returns 0 when the limit or the device allows no
// more. start() then drops the voice, and later calls for its id find no source and do nothing.
ALuint OpenALBackend::Impl::acquire() {
    if (!freeSources.empty()) {
        ALuint src = freeSources.back();
        freeSources.pop_back();
        return src;
    }
    if (created >= options.maxSources) {
        if (!warnedPool) {
            log::warn("Audio: more than {} sounds at once; the extra ones are not heard", options.maxSources);
            warnedPool = true;
        }
        return 0;
    }
    alGetError();
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++created;
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.f);
    alSourcef(src, AL_MAX_GAIN, 8.f);  // one-shot scales above 1 stay louder
    return src;
}

// The caller takes the source out of voices or draining itself, or two voices could end up sharing
// it. Stopping comes first because OpenAL refuses to change the buffer of a playing source.
void OpenALBackend::Impl::release(ALuint src) {
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
    freeSources.push_back(src);
}

OpenALBackend::OpenALBackend() : OpenALBackend(Options{}) {}

// Failing to open a device is not an error for the caller: the object stays usable and silent.
OpenALBackend::OpenALBackend(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->options.maxSources = std::max(impl_->options.maxSources, 1);
    if (impl_->open())
        log::info("Audio: sound device open at {} Hz{}", impl_->rate, impl_->options.loopback ? " (in memory)" : "");
}

OpenALBackend::~OpenALBackend() { impl_->close(); }

bool OpenALBackend::silent() const { return impl_->context == nullptr; }

void OpenALBackend::start(VoiceId voice, SourceId, const ClipRef& clip, const VoiceParams& params, double offset,
                          double) {
    if (silent() || !clip || clip->empty()) return;
    impl_->makeCurrent();
    // The buffer comes before the source, so a clip that fails to load takes nothing from the
    // pool.
    const ALuint buffer = impl_->bufferFor(clip);
    if (!buffer) return;
    const ALuint src = impl_->acquire();
    if (!src) return;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(src, AL_GAIN, params.gain);
    alSourcef(src, AL_PITCH, params.pitch);
    alSourcei(src, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    impl_->place(src, params.spatialBlend, params.position, params.velocity);
    // Set before playing, so the beginning of the clip is not heard first. Stopping rewinds a
    // pooled source, so an offset of 0 needs no call.
    if (offset > 0.0) alSourcef(src, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(src);
    impl_->voices[voice] = src;
}

// Cuts the sound off at once, unlike finished(), and frees the source for the next start().
void OpenALBackend::stop(VoiceId voice, double) {
    const ALuint src = impl_->voiceSource(voice);
    if (!src) return;
    impl_->makeCurrent();
    impl_->release(src);
    impl_->voices.erase(voice);
}

// The voice id is let go here, so later calls for it do nothing, while the source plays out its
// tail until update() collects it.
void OpenALBackend::finished(VoiceId voice, double) {
    const ALuint src = impl_->voiceSource(voice);
    if (!src) return;
    impl_->voices.erase(voice);
    impl_->draining.push_back(src);
}

void OpenALBackend::setGain(VoiceId voice, float gain, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcef(src, AL_GAIN, gain);
    }
}

void OpenALBackend::setPitch(VoiceId voice, float pitch, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcef(src, AL_PITCH, pitch);
    }
}

void OpenALBackend::setLoop(VoiceId voice, bool loop, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

// A blend that crosses 0.5 during play switches the voice between placed and centred at once,
// reverb send included.
void OpenALBackend::setSpatial(VoiceId voice, float spatialBlend, const glm::vec3& position,
                               const glm::vec3& velocity, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        impl_->place(src, spatialBlend, position, velocity);
    }
}

void OpenALBackend::seek(VoiceId voice, double offset, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcef(src, AL_SEC_OFFSET, static_cast<float>(offset));
    }
}

void OpenALBackend::pause(VoiceId voice, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcePause(src);
    }
}

// Playing a paused source continues from where it stopped. Call it for paused voices: OpenAL
// starts a source that is already playing from the beginning.
void OpenALBackend::resume(VoiceId voice, double) {
    if (const ALuint src = impl_->voiceSource(voice)) {
        impl_->makeCurrent();
        alSourcePlay(src);
    }
}

void OpenALBackend::setListener(const ListenerPose& pose, double) {
    if (silent()) return;
    impl_->makeCurrent();
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    // OpenAL takes forward and up in one array, in that order. The engine's forward (0, 0, 1)
    // becomes (0, 0, -1).
    const ALfloat orientation[6] = {pose.forward.x, pose.forward.y, -pose.forward.z,
                                    pose.up.x,      pose.up.y,      -pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_VELOCITY, pose.velocity.x, pose.velocity.y, -pose.velocity.z);
}

void OpenALBackend::setReverb(const ReverbSettings& reverb, double) {
    if (silent()) return;
    impl_->makeCurrent();
    impl_->applyReverb(reverb);
}

bool OpenALBackend::hasReverb() const { return impl_->reverbReady; }

// Has to run regularly, or finished sources stay out of the pool and new sounds run into the
// limit.
void OpenALBackend::update(double) {
    if (silent() || impl_->draining.empty()) return;
    impl_->makeCurrent();
    std::erase_if(impl_->draining, [this](ALuint src) {
        // Preset to stopped, so a source whose state cannot be read is released instead of
        // draining for ever.
        ALint state = AL_STOPPED;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        impl_->release(src);
        return true;
    });
}

// Works only in loopback mode; false means the buffer was not written. Left and right samples
// alternate, so 1024 floats are 512 frames.
bool OpenALBackend::render(std::span<float> stereo) {
    if (silent() || !impl_->renderSamples) return false;
    impl_->makeCurrent();
    impl_->renderSamples(impl_->device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
    return true;
}

int OpenALBackend::sampleRate() const { return impl_->rate; }

// Draining sources count, as they still occupy the pool; free ones do not.
int OpenALBackend::sourcesInUse() const {
    return static_cast<int>(impl_->voices.size() + impl_->draining.size());
}

}  // namespace nh
