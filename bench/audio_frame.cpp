// The sound's share of a frame: the mixer's clock step with many voices, and the
// audio system's copy of source settings and positions in a running world.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

nh::ClipRef longClip() {
    return std::make_shared<const nh::AudioClip>("loop", 1000, 1, std::vector<float>(60000, 0.1f));
}

// A backend that does nothing, so only the mixer's own work is measured.
struct NullBackend : nh::AudioBackend {
    bool silent() const override { return true; }
    void start(nh::VoiceId, nh::SourceId, const nh::ClipRef&, const nh::VoiceParams&, double, double) override {}
    void stop(nh::VoiceId, double) override {}
    void finished(nh::VoiceId, double) override {}
    void setGain(nh::VoiceId, float, double) override {}
    void setPitch(nh::VoiceId, float, double) override {}
    void setLoop(nh::VoiceId, bool, double) override {}
    void setSpatial(nh::VoiceId, float, const glm::vec3&, const glm::vec3&, double) override {}
    void seek(nh::VoiceId, double, double) override {}
    void setListener(const nh::ListenerPose&, double) override {}
    void setReverb(const nh::ReverbSettings&, double) override {}
};

void BM_MixerFrameWithMovingVoices(benchmark::State& state) {
    nh::AudioMixer mixer(std::make_unique<NullBackend>());
    const auto clip = longClip();
    std::vector<nh::SourceId> ids;
    for (int i = 0; i < state.range(0); ++i) {
        nh::SourceSettings s;
        s.loop = true;
        s.spatialBlend = 1.f;
        s.maxDistance = 20.f;
        ids.push_back(mixer.createSource(s));
        mixer.play(ids.back(), clip);
    }
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        for (std::size_t i = 0; i < ids.size(); ++i) mixer.setPosition(ids[i], {t, 0.f, static_cast<float>(i)});
        mixer.advance(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixerFrameWithMovingVoices)->Arg(8)->Arg(64);

void BM_WorldFrameWithAudioSources(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    nh::World world;
    world.createScene("Bench");
    nh::OpenALBackend::Options none;
    none.deviceName = "no device: measure the engine side only";
    world.system<nh::AudioSystem>().useBackend(std::make_unique<nh::OpenALBackend>(none));
    const auto clip = longClip();
    // Rooms of a house: the listener stands in the last one, inside all the others' span.
    world.createObject("Ears").addComponent<nh::AudioListener>();
    for (int i = 0; i < state.range(1); ++i) {
        auto& z = world.createObject("Room").addComponent<nh::ReverbZone>();
        z.size = glm::vec3(static_cast<float>(2 * (state.range(1) - i)));
    }
    std::vector<nh::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = world.createObject("Source").addComponent<nh::AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1.f;
        s.mixerGroup = "Ambience of the house";  // longer than a short-string buffer
        s.Play();
        sources.push_back(&s);
    }
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        for (auto* s : sources) s->transform().setPosition({t, 0.f, 0.f});
        world.stepFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Arguments: sources, reverb zones (the level has 9 with its two hiding places).
BENCHMARK(BM_WorldFrameWithAudioSources)->Args({8, 0})->Args({64, 0})->Args({8, 9});

}  // namespace

BENCHMARK_MAIN();
