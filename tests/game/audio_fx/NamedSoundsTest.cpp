/*
 * Plays effects by name through AudioManager_Fuse and checks each record's audio source and what
 * the recording backend logged. Activating a manager gives its records a source each; Play finds
 * the first record with the name, sets volume and pitch on its source and starts it, and
 * StopPlaying stops the same record. The manager in use is held in a static instance that outlives
 * scenes, so each test starts and ends by clearing it.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio_fx/AudioManager_Fuse.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

nh::ClipRef clipNamed(const char* name, float seconds = 0.5f) {
    return std::make_shared<const nh::AudioClip>(name, 1000, 1,
                                                 std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.2f));
}

// Leaves volume, pitch and their variances at the defaults of Sound, which the bounds in the
// variance test depend on.
Sound record(const char* name, const char* clip) {
    Sound s;
    s.name = name;
    s.clip = clipNamed(clip);
    return s;
}

struct NamedSounds : ::testing::Test {
    NamedSounds() {
        AudioManager_Fuse::ResetStatics();
        world.createScene("level");
    }
    ~NamedSounds() override { AudioManager_Fuse::ResetStatics(); }

    AudioManager_Fuse& manager(std::vector<Sound> sounds, const char* name = "Sounds") {
        // Fields are set before the object is active, as a scene load does.
        nh::SceneObject& o = world.createObject(name);
        o.setActive(false);
        auto& m = o.addComponent<AudioManager_Fuse>();
        m.sounds = std::move(sounds);
        m.mixerGroup = "SFX";
        // Tests read sounds[i].source right after this function returns, without a frame in
        // between, so the sources must be made during activation.
        o.setActive(true);
        return m;
    }
    nh::RecordingBackend& rec() { return *world.system<nh::AudioSystem>().recording(); }

    nh::World world;
};

TEST_F(NamedSounds, EachRecordGetsASilentSourceOfItsOwnRoutedToTheManagersGroup) {
    std::vector<Sound> list{record("PickupSFX", "pickup"), record("ZapSFX", "zap")};
    list[1].loop = true;
    list[1].mixerGroup = "Ignored";
    auto& m = manager(std::move(list));
    world.runFrames(2);
    ASSERT_EQ(m.object().getComponents<nh::AudioSource>().size(), 2u);
    for (const Sound& s : m.sounds) {
        ASSERT_NE(s.source.get(), nullptr);
        EXPECT_EQ(&s.source->object(), &m.object());
        EXPECT_EQ(s.source->clip, s.clip);
        EXPECT_EQ(s.source->loop, s.loop);
        EXPECT_EQ(s.source->mixerGroup, "SFX");
        EXPECT_FALSE(s.source->isPlaying());
    }
    EXPECT_NE(m.sounds[0].source.get(), m.sounds[1].source.get());
    EXPECT_TRUE(rec().starts().empty()) << "the sources start silent";
}

TEST_F(NamedSounds, VolumeAndPitchStayWithinFivePercentWithDefaultVariances) {
    auto& m = manager({record("PickupSFX", "pickup")});
    nh::AudioSource& src = *m.sounds[0].source;
    float vMin = 1.f, vMax = 0.f, pMin = 2.f, pMax = 0.f;
    for (int i = 0; i < 400; ++i) {
        m.Play("PickupSFX");
        vMin = std::min(vMin, src.volume);
        vMax = std::max(vMax, src.volume);
        pMin = std::min(pMin, src.pitch);
        pMax = std::max(pMax, src.pitch);
    }
    // The bounds follow from the defaults: volume 0.75 × 0.95 = 0.7125 and 0.75 × 1.05 = 0.7875,
    // pitch 1 × 0.95 and 1 × 1.05.
    EXPECT_GE(vMin, 0.7125f);
    EXPECT_LE(vMax, 0.7875f);
    EXPECT_GE(pMin, 0.95f);
    EXPECT_LE(pMax, 1.05f);
    // The draws cover the range rather than sitting at one value.
    EXPECT_LT(vMin, 0.72f);
    // Each limit marks off the outer tenth of its range, for volume 0.0075 of 0.075. With even
    // draws, the chance that 400 plays all miss such a tenth is 0.9^400, which is negligible.
    EXPECT_GT(vMax, 0.78f);
    EXPECT_LT(pMin, 0.96f);
    EXPECT_GT(pMax, 1.04f);
}

TEST_F(NamedSounds, ZeroVariancesPlayExactlyTheRecordsVolumeAndPitch) {
    Sound s = record("Bell", "bell");
    s.volume = 0.6f;
    s.pitch = 1.3f;
    s.volumeVariance = 0.f;
    s.pitchVariance = 0.f;
    auto& m = manager({s});
    for (int i = 0; i < 5; ++i) {
        m.Play("Bell");
        // Compared exactly, not within a tolerance: a variance of 0 must leave the record's
        // numbers untouched by rounding.
        EXPECT_EQ(m.sounds[0].source->volume, 0.6f);
        EXPECT_EQ(m.sounds[0].source->pitch, 1.3f);
    }
    world.stepFrame();
    const auto starts = rec().starts("bell");
    ASSERT_FALSE(starts.empty());
    EXPECT_FLOAT_EQ(starts.back().gain, 0.6f);
    EXPECT_FLOAT_EQ(starts.back().pitch, 1.3f);
}

TEST_F(NamedSounds, TheFirstOfTwoRecordsWithOneNameIsTheOnlyOneEverPlayedOrStopped) {
    std::vector<Sound> list{record("Zap", "zap_first"), record("Zap", "zap_second")};
    // Looping keeps a started source playing until it is stopped, so isPlaying cannot turn false
    // because the clip ran out.
    list[0].loop = true;
    list[1].loop = true;
    auto& m = manager(std::move(list));
    m.Play("Zap");
    m.Play("Zap");
    EXPECT_TRUE(m.sounds[0].source->isPlaying());
    EXPECT_FALSE(m.sounds[1].source->isPlaying());
    m.sounds[1].source->Play();  // sounding by other means: StopPlaying still reaches only the first
    m.StopPlaying("Zap");
    EXPECT_FALSE(m.sounds[0].source->isPlaying());
    EXPECT_TRUE(m.sounds[1].source->isPlaying());
    EXPECT_TRUE(rec().starts("zap_second").size() == 1u);
}

TEST_F(NamedSounds, UnknownNamesWarnAndChangeNothing) {
    struct Case {
        std::vector<Sound> sounds;
        std::string name;
    };
    const Case cases[] = {
        {{}, "PickupSFX"},                              // an empty list
        {{record("PickupSFX", "pickup")}, "pickupsfx"}, // differs only in letter case
        {{record("PickupSFX", "pickup")}, "PICKUPSFX"},
        {{record("PickupSFX", "pickup")}, ""},          // empty name
    };
    for (const Case& c : cases) {
        // Each round adds another manager to the same world. Without this reset the earlier one
        // would still be the instance and the new one would remove itself.
        AudioManager_Fuse::ResetStatics();
        auto& m = manager(c.sounds);
        const std::size_t before = rec().starts().size();
        nh::LogCapture cap;
        m.Play(c.name);
        m.StopPlaying(c.name);
        EXPECT_EQ(cap.count("Sound: " + c.name + " not found!"), 2) << "'" << c.name << "'";
        EXPECT_EQ(rec().starts().size(), before);
        for (const Sound& s : m.sounds) EXPECT_FALSE(s.source->isPlaying());
    }
}

TEST_F(NamedSounds, PlayingAgainRestartsTheEffectWithoutAnOverlappingCopy) {
    auto& m = manager({record("PickupSFX", "pickup")});
    m.Play("PickupSFX");
    // At 0.2 s the 0.5 s clip is still sounding, so the cut must come from the second Play.
    // Without a restart the source's time would read about 0.22 s instead of one frame.
    world.runFor(0.2);
    m.Play("PickupSFX");
    world.stepFrame();
    const auto starts = rec().starts("pickup");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FALSE(rec().voice(starts[0].voice)->sounding()) << "the first play was cut off";
    EXPECT_TRUE(rec().voice(starts[1].voice)->sounding());
    EXPECT_NEAR(m.sounds[0].source->time(), 1.0 / 60.0, 0.02) << "from the beginning";
}

TEST_F(NamedSounds, StoppingARecordThatIsNotPlayingIsSilentAndQuiet) {
    auto& m = manager({record("Loop", "hum")});
    nh::LogCapture cap;
    m.StopPlaying("Loop");
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_FALSE(m.sounds[0].source->isPlaying());
}

TEST_F(NamedSounds, ALaterManagerRemovesItselfAndTheFirstListServesOnAcrossLoads) {
    auto& first = manager({record("PickupSFX", "pickup")}, "FirstSounds");
    world.stepFrame();
    EXPECT_EQ(AudioManager_Fuse::instance.get(), &first);

    nh::Scene* level = world.findScene("level");
    world.unloadScene(*level);
    world.createScene("level2");
    world.stepFrame();
    ASSERT_TRUE(AudioManager_Fuse::instance) << "the first manager survives the scene change";

    auto& second = manager({record("PickupSFX", "other_pickup"), record("Extra", "extra")}, "SecondSounds");
    // The later manager's object goes within one frame, so the reference second must not be used
    // after it; the Ref turns empty instead.
    nh::Ref<nh::SceneObject> secondObject(&second.object());
    world.stepFrame();
    EXPECT_FALSE(secondObject) << "the later manager's object is gone";
    EXPECT_EQ(AudioManager_Fuse::instance.get(), &first);

    nh::LogCapture cap;
    AudioManager_Fuse::instance->Play("PickupSFX");
    // The later list is discarded, not merged, so a name found only there stays unknown.
    AudioManager_Fuse::instance->Play("Extra");
    world.stepFrame();
    EXPECT_EQ(rec().starts("pickup").size(), 1u);
    EXPECT_TRUE(rec().starts("other_pickup").empty());
    EXPECT_TRUE(cap.contains("Sound: Extra not found!"));
}

TEST_F(NamedSounds, PlayNamedWithoutAManagerWarnsOnce) {
    nh::LogCapture cap;
    // The static call has to cope with an empty instance, as the fixture has just cleared it and
    // no manager was made.
    AudioManager_Fuse::PlayNamed("ZapSFX");
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST(NamedSoundsInAScene, AManagerKeptAcrossLoadsDoesNotHoldUpTheNextObjectsOfItsScene) {
    AudioManager_Fuse::ResetStatics();
    nh::World world;
    // The scene is filled while not live, so both components are created inside activateScene. The
    // first manager is kept across loads; if that upset the walk over the scene's roots, Next
    // would be passed over.
    nh::Scene& level = world.createScene("Level", {}, /*live=*/false);
    world.createObject("Sounds", nullptr, &level).addComponent<AudioManager_Fuse>();
    nh::SceneObject& next = world.createObject("Next", nullptr, &level);
    auto& probe = next.addComponent<AudioManager_Fuse>();  // any component that records its creation
    world.activateScene(level);
    // Read before any frame runs, because probe is itself a later manager and its object would
    // soon be removed.
    EXPECT_TRUE(probe.created()) << "the root after the kept one is created too";
    EXPECT_EQ(AudioManager_Fuse::instance.get(), world.findObjectByName("Sounds")->getComponent<AudioManager_Fuse>());
    AudioManager_Fuse::ResetStatics();
}

}  // namespace
}  // namespace game
