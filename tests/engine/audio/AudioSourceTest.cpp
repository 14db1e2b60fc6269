#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace nh {
namespace {

// A world with one scene, stepped at 60 frames a second.
struct AudioWorld : ::testing::Test {
    AudioWorld() { world.createScene("Test"); }
    AudioSystem& audio() { return world.system<AudioSystem>(); }
    RecordingBackend& rec() { return *audio().recording(); }
    ClipRef clipOf(float seconds) {
        return std::make_shared<const AudioClip>(
            "c", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.25f));
    }
    AudioSource& source(const char* name = "Door") {
        AudioSource& s = world.createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    World world;
};

using AudioSourceTest = AudioWorld;

TEST_F(AudioSourceTest, IsPlayingEndsAfterTheClipsLengthOnTheEngineClock) {
    AudioSource& s = source();
    s.clip = clipOf(0.5f);
    world.stepFrame();
    s.Play();
    world.runFor(0.45);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45, 1e-4);
    world.runFor(0.1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioSourceTest, SoundGoesOnWhileTheGameIsPaused) {
    AudioSource& s = source();
    s.clip = clipOf(0.5f);
    s.Play();
    world.time().setTimeScale(0.f);
    world.runFor(0.6);
    EXPECT_FALSE(s.isPlaying()) << "clips are timed on real time, not game time";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourceBusy) {
    AudioSource& s = source("Blood");
    s.volume = 0.5f;
    s.PlayOneShot(clipOf(1.f));
    world.runFor(0.25);
    s.PlayOneShot(clipOf(1.f), 0.2f);
    world.runFor(0.25);
    s.PlayOneShot(clipOf(0.2f));
    EXPECT_EQ(audio().mixer().voiceCount(s.sourceId()), 3);
    const auto starts = rec().starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(starts[1].gain, 0.1f);
    EXPECT_NEAR(starts[2].time - starts[0].time, 0.5, 1e-6);
    world.runFor(0.6);  // 1.1 s: only the second one-shot still sounds
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio().mixer().voiceCount(s.sourceId()), 1);
    world.runFor(0.2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisablingASourceStopsEverythingItPlays) {
    struct Case { const char* how; void (*act)(World&, AudioSource&); } cases[] = {
        {"disabled", [](World&, AudioSource& s) { s.setEnabled(false); }},
        {"object deactivated", [](World&, AudioSource& s) { s.object().setActive(false); }},
        {"destroyed", [](World& w, AudioSource& s) { w.destroy(s.object()); }},
    };
    for (const Case& c : cases) {
        AudioSource& s = source();
        Ref<SceneObject> obj(s.object());
        s.clip = clipOf(5.f);
        s.loop = true;
        s.Play();
        s.PlayOneShot(clipOf(5.f));
        world.stepFrame();
        ASSERT_TRUE(s.isPlaying()) << c.how;
        c.act(world, s);
        world.stepFrame();  // destruction is done at the end of the frame
        EXPECT_TRUE(rec().soundingVoices().empty()) << c.how;
        EXPECT_EQ(audio().mixer().totalVoices(), 0) << c.how;
        if (obj) world.destroy(*obj);
        world.stepFrame();
    }
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource& s = source();
    s.clip = clipOf(1.f);
    s.setEnabled(false);
    LogCapture cap;
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(rec().starts().empty());
    EXPECT_EQ(cap.count("Audio: the audio source on 'Door' is disabled and plays nothing"), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheClipEachTimeItIsEnabled) {
    SceneObject& o = world.createObject("Recorder");
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = clipOf(5.f);
    EXPECT_TRUE(rec().starts().empty()) << "an inactive object plays nothing";
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(rec().starts().size(), 2u);
    AudioSource& quiet = source("Quiet");
    quiet.clip = clipOf(1.f);
    world.stepFrame();
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, FieldChangesReachWhatIsPlayingWithinTheFrame) {
    AudioSource& s = source();
    s.clip = clipOf(5.f);
    s.Play();
    s.volume = 0.25f;
    s.pitch = 2.f;
    world.stepFrame();
    const VoiceId v = rec().soundingVoices().at(0);
    EXPECT_FLOAT_EQ(rec().voice(v)->params.gain, 0.25f);
    EXPECT_FLOAT_EQ(rec().voice(v)->params.pitch, 2.f);
    world.runFor(2.5);  // 5 s of clip at twice the speed
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, A3DSourceIsHeardByDistanceToTheListener) {
    SceneObject& camera = world.createObject("Camera");
    camera.addComponent<AudioListener>();
    AudioSource& s = source("Projector");
    s.spatialBlend = 1.f;
    s.minDistance = 1.f;
    s.maxDistance = 2.5f;
    s.volume = 0.5f;
    s.clip = clipOf(30.f);
    s.transform().setPosition({0.f, 0.f, 10.f});
    s.Play();
    EXPECT_FLOAT_EQ(audio().mixer().currentGain(s.sourceId()), 0.f) << "out of reach";
    camera.transform().setPosition({0.f, 0.f, 8.25f});  // 1.75 m away
    world.stepFrame();
    EXPECT_NEAR(audio().mixer().currentGain(s.sourceId()), 0.25f, 1e-5f);
    EXPECT_EQ(rec().listener().position, glm::vec3(0.f, 0.f, 8.25f));
    s.transform().setPosition({0.f, 0.f, 9.f});
    world.stepFrame();
    EXPECT_NEAR(audio().mixer().currentGain(s.sourceId()), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, TheMostRecentlyEnabledListenerHears) {
    SceneObject& player = world.createObject("PlayerCamera");
    player.transform().setPosition({1.f, 0.f, 0.f});
    player.addComponent<AudioListener>();
    SceneObject& hide = world.createObject("HideCamera");
    hide.transform().setPosition({5.f, 0.f, 0.f});
    hide.setActive(false);
    hide.addComponent<AudioListener>();
    world.stepFrame();
    EXPECT_EQ(rec().listener().position.x, 1.f);
    hide.setActive(true);  // hiding: the hiding place's camera comes on
    world.stepFrame();
    EXPECT_EQ(rec().listener().position.x, 5.f);
    hide.setActive(false);
    world.stepFrame();
    EXPECT_EQ(rec().listener().position.x, 1.f);
}

TEST_F(AudioSourceTest, OpenALTakesOverWhatIsPlaying) {
    AudioSource& s = source();
    s.clip = clipOf(1.f);
    s.Play();
    world.runFor(0.5);
    LogCapture cap;
    EXPECT_NO_THROW(audio().useOpenAL());
    EXPECT_EQ(audio().recording(), nullptr);
    EXPECT_TRUE(s.isPlaying());
    world.runFor(0.55);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace nh

namespace nh {
namespace {

TEST_F(AudioSourceTest, ClipsByNameComeFromTheSharedGenerator) {
    ClipRef step = audio().clip("clip://footstep_1");
    EXPECT_EQ(step, ClipGenerator::standard().clip("footstep_1"));
    AudioSource& s = source("Player");
    s.PlayOneShot(step);
    ASSERT_EQ(rec().starts("footstep_1").size(), 1u);
}

}  // namespace
}  // namespace nh
