#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/World.h"
#include "game/audio_fx/ClownVoice.h"
#include "game/audio_fx/StepSounds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

TEST(StepSounds, ThePaceFollowsTheSpeedFromWalkingToRunning) {
    StepSounds s;  // 0.55 s at 0.7 when walking at 1 m/s, 0.32 s at 1 when running at 1.8 m/s
    struct Case { float speed; float interval; float volume; } cases[] = {
        {0.f, 0.f, 0.f},      {0.29f, 0.f, 0.f},       // standing
        {0.3f, 0.55f, 0.7f},  {1.f, 0.55f, 0.7f},      // slower than a walk keeps the walking pace
        {1.4f, 0.435f, 0.85f},                          // half-way between
        {1.8f, 0.32f, 1.f},   {6.f, 0.32f, 1.f},       // running, and faster
    };
    for (const Case& c : cases) {
        const StepSounds::Pace p = s.PaceAt(c.speed);
        EXPECT_NEAR(p.interval, c.interval, 1e-5f) << c.speed << " m/s";
        EXPECT_NEAR(p.volume, c.volume, 1e-5f) << c.speed << " m/s";
    }
    EXPECT_EQ(s.PaceAt(std::nanf("")).interval, 0.f);
}

// The clown walks and runs along z past the listener at the origin; each step
// is a one-shot of the step clip on his source, where he is.
struct ClownWorld : ::testing::Test {
    ClownWorld() {
        world.createObject("Ears").addComponent<nh::AudioListener>();
        src = &clown.addComponent<nh::AudioSource>();
        src->playOnAwake = false;
        src->spatialBlend = 1.f;
        src->rolloff = 1.5f;
        src->maxDistance = 16.f;
        clown.transform().setPosition({0.f, 0.f, 3.f});
    }
    nh::RecordingBackend& rec() { return *world.system<nh::AudioSystem>().recording(); }
    // Moves him at speed for seconds (speed 0: he stands).
    void move(float speed, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            glm::vec3 p = clown.transform().position();
            p.z += speed / 60.f;
            clown.transform().setPosition(p);
            world.stepFrame();
        }
    }
    std::vector<nh::AudioEvent> since(double t, const char* clip) {
        std::vector<nh::AudioEvent> out;
        for (const nh::AudioEvent& e : rec().starts(clip))
            if (e.time >= t) out.push_back(e);
        return out;
    }
    nh::World world;
    nh::SceneObject& clown = world.createObject("Clown");
    nh::AudioSource* src = nullptr;
};

TEST_F(ClownWorld, StepsComeFasterAndLouderWhenHeRunsAndStopWhenHeStands) {
    auto& steps = clown.addComponent<StepSounds>();
    steps.clip = world.system<nh::AudioSystem>().clip("step");
    world.stepFrame();

    move(1.f, 3.0);  // walking away: 0.55 s apart
    const double ran = world.time().unscaledTime();
    move(1.8f, 3.0);  // running on: 0.32 s apart
    const double stood = world.time().unscaledTime();
    move(0.f, 2.0);

    const auto walking = since(0.0, "step");
    const auto running = since(ran, "step");
    ASSERT_GE(running.size(), 8u);
    const std::size_t walked = walking.size() - running.size();
    ASSERT_GE(walked, 5u);
    EXPECT_NEAR(walking[walked - 1].time - walking[walked - 2].time, 0.55, 1.5 / 60.0);
    EXPECT_NEAR(running[3].time - running[2].time, 0.32, 1.5 / 60.0);
    EXPECT_TRUE(since(stood + 0.05, "step").empty()) << "no step once he stands";

    // Louder when he runs: the gain handed over at a step is volume × pace × the fall-off at his distance.
    auto fallOff = [](const nh::AudioEvent& e) {
        const float d = glm::length(e.position);
        return d <= 1.f ? 1.f : 1.f / (1.f + 1.5f * (d - 1.f));
    };
    const nh::AudioEvent& w = walking[walked - 1];
    const nh::AudioEvent& r = running.back();
    EXPECT_NEAR(w.gain, 0.7f * fallOff(w), 1e-4f);
    EXPECT_NEAR(r.gain, 1.0f * fallOff(r), 1e-4f);
    EXPECT_GT(r.position.z, w.position.z) << "each step is placed where he is";
}

TEST_F(ClownWorld, HeLaughsOrWhispersNowAndThenWhileNearAndNeverTwoAtOnce) {
    auto& voice = clown.addComponent<ClownVoice>();
    auto& audio = world.system<nh::AudioSystem>();
    voice.clips = {audio.clip("clown_laugh"), audio.clip("clown_whisper")};
    voice.minInterval = 0.f;  // as often as it may: only the clip's own length keeps them apart
    voice.maxInterval = 0.f;
    move(0.f, 20.0);
    const auto laughs = since(0.0, "clown_laugh");
    const auto whispers = since(0.0, "clown_whisper");
    EXPECT_FALSE(laughs.empty());
    EXPECT_FALSE(whispers.empty());
    std::vector<nh::AudioEvent> all = laughs;
    all.insert(all.end(), whispers.begin(), whispers.end());
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (std::size_t i = 1; i < all.size(); ++i) {
        const nh::RecordedVoice* before = rec().voice(all[i - 1].voice);
        ASSERT_NE(before, nullptr);
        EXPECT_GE(all[i].time + 1e-9, before->endedAt) << all[i].clip << " began while " << all[i - 1].clip << " sounded";
    }

    clown.transform().setPosition({0.f, 0.f, 9.f});  // beyond 8 m
    const double away = world.time().unscaledTime() + 3.0;  // what began just before may end
    move(0.f, 20.0);
    EXPECT_TRUE(since(away, "clown_laugh").empty() && since(away, "clown_whisper").empty()) << "silent when far";
}

TEST_F(ClownWorld, TheWaitIsDrawnWithinItsIntervalAndOnlyRunsDownWhileNear) {
    auto& voice = clown.addComponent<ClownVoice>();
    voice.clips = {world.system<nh::AudioSystem>().clip("clown_whisper")};
    voice.minInterval = 6.f;
    voice.maxInterval = 14.f;
    world.stepFrame();
    const float first = voice.waiting();
    EXPECT_TRUE(first >= 6.f && first <= 14.f) << first;
    clown.transform().setPosition({0.f, 0.f, 20.f});
    move(0.f, 30.0);
    EXPECT_NEAR(voice.waiting(), first, 1e-4f) << "far off, the wait stands still";
    EXPECT_TRUE(rec().starts("clown_whisper").empty());
    clown.transform().setPosition({0.f, 0.f, 2.f});
    move(0.f, first - 0.1);
    EXPECT_TRUE(rec().starts("clown_whisper").empty());
    move(0.f, 0.2);
    ASSERT_EQ(rec().starts("clown_whisper").size(), 1u);
    EXPECT_TRUE(voice.waiting() >= 6.f && voice.waiting() <= 14.f);
}

}  // namespace
}  // namespace game
