/*
 * Plays and stops sounds by name through AudioManager_Fuse and looks at the result in three
 * places: the audio source each record gets, the log, and the recording backend that notes which
 * clips were started. The manager registers itself in a static, outlives scene loads and makes
 * later managers remove themselves, so the statics are reset around each test. Where a start is
 * expected, a frame is stepped between Play and the look at the backend.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio_fx/AudioManager_Fuse.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The clips all have the same samples, so tests tell them apart by name alone.
nh::ClipRef clipNamed(const char* name) {
    return std::make_shared<const nh::AudioClip>(name, 1000, 1, std::vector<float>(1000, 0.25f));
}

// The clip takes the record's name unless another is given. Records that share a name need
// different clip names, or the backend could not show which of them was started.
Sound record(const char* name, const char* clip = nullptr) {
    Sound s;
    s.name = name;
    s.clip = clipNamed(clip ? clip : name);
    return s;
}

struct NamedSounds : ::testing::Test {
    NamedSounds() {
        AudioManager_Fuse::ResetStatics();
        world.createScene("Level");
    }
    ~NamedSounds() override { AudioManager_Fuse::ResetStatics(); }

    // A manager whose list is set before it is created, as a scene does it.
    AudioManager_Fuse& manager(std::vector<Sound> sounds, const char* name = "Audio") {
        nh::SceneObject& o = world.createObject(name);
        o.setActive(false);
        auto& m = o.addComponent<AudioManager_Fuse>();
        m.mixerGroup = "SFX";
        m.sounds = std::move(sounds);
        o.setActive(true);
        return m;
    }
    nh::RecordingBackend& rec() { return *world.system<nh::AudioSystem>().recording(); }
    int startsOf(const char* clip) { return static_cast<int>(rec().starts(clip).size()); }

    nh::World world;
};

TEST_F(NamedSounds, EachRecordGetsOneSilentSourceWithItsClipLoopAndTheManagersGroup) {
    std::vector<Sound> list{record("PickupSFX"), record("Hum")};
    list[1].loop = true;
    // The loop flag differs from the first record's and must reach this record's source, while a
    // group set on a record must lose to the manager's "SFX".
    list[1].mixerGroup = "Ignored";
    auto& m = manager(std::move(list));
    world.stepFrame();
    ASSERT_EQ(m.object().getComponents<nh::AudioSource>().size(), 2u);
    for (const Sound& s : m.sounds) {
        ASSERT_TRUE(s.source);
        EXPECT_EQ(s.source->clip, s.clip);
        EXPECT_EQ(s.source->loop, s.loop);
        EXPECT_EQ(s.source->mixerGroup, "SFX");
        EXPECT_FALSE(s.source->isPlaying());
    }
    EXPECT_EQ(AudioManager_Fuse::instance.get(), &m);
}

TEST_F(NamedSounds, UnknownNamesOnlyWarn) {
    struct Case {
        std::vector<Sound> list;
        const char* asked;
    };
    const Case cases[] = {
        {{}, "PickupSFX"},                    // an empty list
        {{record("PickupSFX")}, "pickupsfx"},  // names are compared with their letter case
        {{record("PickupSFX")}, ""},
    };
    for (const Case& c : cases) {
        // The manager of the previous case is still in the world. Unless the static is cleared, it
        // would stay the registered one and the new manager would remove itself.
        AudioManager_Fuse::ResetStatics();
        auto& m = manager(c.list);
        nh::LogCapture cap;
        m.Play(c.asked);
        m.StopPlaying(c.asked);
        // Play and StopPlaying give the same warning, so one line from each makes two.
        EXPECT_EQ(cap.count(std::string("Sound: ") + c.asked + " not found!"), 2) << "asked: '" << c.asked << "'";
        EXPECT_EQ(rec().starts().size(), 0u);
    }
}

TEST_F(NamedSounds, WithDuplicateNamesTheFirstRecordWins) {
    auto& m = manager({record("ZapSFX", "zap_first"), record("ZapSFX", "zap_second")});
    m.Play("ZapSFX");
    world.stepFrame();
    EXPECT_EQ(startsOf("zap_first"), 1);
    EXPECT_EQ(startsOf("zap_second"), 0);
    m.StopPlaying("ZapSFX");
    EXPECT_FALSE(m.sounds[0].source->isPlaying());
}

TEST_F(NamedSounds, VolumeAndPitchAreDrawnAroundTheRecordsValues) {
    std::vector<Sound> list{record("A"), record("B")};
    list[1].volumeVariance = 0.f;
    // With both variances at 0 the draw has no width, and B must come out at exactly 0.6 and 1.3
    // each time.
    list[1].pitchVariance = 0.f;
    list[1].volume = 0.6f;
    list[1].pitch = 1.3f;
    auto& m = manager(std::move(list));
    // The minimums start above and the maximums below any expected draw, so the first pass
    // replaces all four.
    float minV = 1.f, maxV = 0.f, minP = 2.f, maxP = 0.f;
    for (int i = 0; i < 400; ++i) {
        m.Play("A");
        const nh::AudioSource& a = *m.sounds[0].source;
        minV = std::min(minV, a.volume), maxV = std::max(maxV, a.volume);
        minP = std::min(minP, a.pitch), maxP = std::max(maxP, a.pitch);
        m.Play("B");
        EXPECT_FLOAT_EQ(m.sounds[1].source->volume, 0.6f);
        EXPECT_FLOAT_EQ(m.sounds[1].source->pitch, 1.3f);
    }
    // The limits lie 5 % either side of 0.75 for the volume and of 1 for the pitch: 0.75 x 0.95 =
    // 0.7125 and 0.75 x 1.05 = 0.7875. The 1e-5 leaves room for float rounding.
    EXPECT_GE(minV, 0.7125f - 1e-5f);
    EXPECT_LE(maxV, 0.7875f + 1e-5f);
    EXPECT_GE(minP, 0.95f - 1e-5f);
    EXPECT_LE(maxP, 1.05f + 1e-5f);
    // The whole volume range is 0.075 wide and the pitch range 0.1. Asking for 0.05 and 0.07 over
    // 400 draws rules out a fixed value or a one-sided draw without demanding that the ends are
    // hit.
    EXPECT_GT(maxV - minV, 0.05f) << "the draws spread over the range";
    EXPECT_GT(maxP - minP, 0.07f);
}

TEST_F(NamedSounds, PlayingTwiceRestartsTheEffectInsteadOfOverlapping) {
    auto& m = manager({record("PickupSFX")});
    m.Play("PickupSFX");
    world.runFor(0.3);
    m.Play("PickupSFX");
    world.stepFrame();
    EXPECT_EQ(startsOf("PickupSFX"), 2);
    EXPECT_EQ(rec().soundingVoices().size(), 1u);
    // The effect had already played for 0.3 s, so a time below 0.1 shows that it began again from
    // the start.
    EXPECT_LT(m.sounds[0].source->time(), 0.1);
}

TEST_F(NamedSounds, StoppingASilentRecordIsQuiet) {
    auto& m = manager({record("Hum")});
    nh::LogCapture cap;
    m.StopPlaying("Hum");
    // A known name that is not playing gives no warning; that is kept for names missing from the
    // list.
    EXPECT_TRUE(cap.lines().empty());
    m.sounds[0].loop = true;
    m.Play("Hum");
    m.StopPlaying("Hum");
    EXPECT_FALSE(m.sounds[0].source->isPlaying());
}

TEST_F(NamedSounds, TheFirstManagerSurvivesSceneLoadsAndALaterOneRemovesItself) {
    auto& first = manager({record("PickupSFX", "first_pickup")}, "FirstAudio");
    world.stepFrame();
    nh::Scene& level = *world.activeScene();
    nh::Scene& next = world.createScene("Next");
    world.setActiveScene(next);
    world.unloadScene(level);
    world.stepFrame();
    ASSERT_EQ(AudioManager_Fuse::instance.get(), &first) << "kept across the load";

    // The returned reference is dropped on purpose: this manager removes itself and is gone after
    // the next frame.
    manager({record("PickupSFX", "second_pickup")}, "SecondAudio");
    world.stepFrame();
    EXPECT_EQ(world.findObjectByName("SecondAudio"), nullptr);
    // Both lists hold "PickupSFX" but with different clips, so the clip that starts tells which
    // manager answered.
    AudioManager_Fuse::PlayNamed("PickupSFX");
    world.stepFrame();
    EXPECT_EQ(startsOf("first_pickup"), 1);
    EXPECT_EQ(startsOf("second_pickup"), 0);
}

TEST_F(NamedSounds, PlayNamedWithoutAManagerWarnsOnce) {
    nh::LogCapture cap;
    AudioManager_Fuse::PlayNamed("ZapSFX");
    EXPECT_EQ(cap.lines().size(), 1u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Guards the walk over a scene's roots during activation. The scene is not live while it is built,
// so both managers are created inside activateScene; the first is then kept across loads, and its
// leaving must not make the walk skip the root after it. The test has no fixture and resets the
// statics itself.
TEST(NamedSoundsInAScene, AManagerKeptAcrossLoadsDoesNotHoldUpTheNextObjectsOfItsScene) {
    AudioManager_Fuse::ResetStatics();
    nh::World world;
    nh::Scene& level = world.createScene("Level", {}, /*live=*/false);
    world.createObject("Sounds", nullptr, &level).addComponent<AudioManager_Fuse>();
    nh::SceneObject& next = world.createObject("Next", nullptr, &level);
    auto& probe = next.addComponent<AudioManager_Fuse>();  // any component that records its creation
    world.activateScene(level);
    // The probe is a second manager and so removes itself, which is why its creation is checked
    // here, before any frame runs.
    EXPECT_TRUE(probe.created()) << "the root after the kept one is created too";
    EXPECT_EQ(AudioManager_Fuse::instance.get(), world.findObjectByName("Sounds")->getComponent<AudioManager_Fuse>());
    AudioManager_Fuse::ResetStatics();
}

}  // namespace
}  // namespace game
