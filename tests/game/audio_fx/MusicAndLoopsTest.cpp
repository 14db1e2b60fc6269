/*
 * Runs music and effect components in a simulated world with a recording audio backend, and judges
 * them by the tracks held and the starts logged. A test changes a field or the static player
 * state, lets frames pass, then reads volumes or start times, so the time between a change and its
 * check is part of what is tested. The components share static state, which the fixture clears
 * before and after each test.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/LoopSound.h"
#include "game/audio_fx/PlaySound.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/player/PlayerDie.h"

#include <gtest/gtest.h>

namespace game {
namespace {

nh::ClipRef clipNamed(const char* name, float seconds) {
    return std::make_shared<const nh::AudioClip>(name, 1000, 1,
                                                 std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.2f));
}

// One frame at 60 per second. Waits that must outlast a fade add it, so that rounding in the
// summed frame times cannot leave the fade a frame short.
constexpr double kFrame = 1.0 / 60.0;

struct MusicAndLoops : ::testing::Test {
    MusicAndLoops() {
        reset();
        world.createScene("level");
    }
    // The destructor body runs before the world member is destroyed, so the statics are cleared
    // while the objects they may refer to still exist.
    ~MusicAndLoops() override { reset(); }
    static void reset() {
        AudioManager::ResetStatics();
        GameController::ResetStatics();
        StaticIndexOfJollock::ResetStatics();
    }

    PlayerDie& player() {
        nh::SceneObject& o = world.createObject("Player");
        o.setTag("Player");
        return o.addComponent<PlayerDie>();
    }
    // Creates the object inactive so that both lists are in place when the manager wakes. Music
    // starts by itself only if the scene also has a player.
    AudioManager& music(std::vector<nh::ClipRef> tracks, std::vector<nh::ClipRef> sfx = {}, const char* name = "Music") {
        nh::SceneObject& o = world.createObject(name);
        o.setActive(false);
        auto& m = o.addComponent<AudioManager>();
        m.listMusic = std::move(tracks);
        m.listSFX = std::move(sfx);
        o.setActive(true);
        return m;
    }
    nh::SoundManager& sound() { return world.system<nh::SoundManager>(); }
    nh::RecordingBackend& rec() { return *world.system<nh::AudioSystem>().recording(); }
    // The one track of a clip still sounding, or nullptr.
    const nh::SoundManager::MusicTrack* trackOf(const char* clip) {
        for (const auto& t : sound().tracks())
            if (t.clip && t.clip->name() == clip) return &t;
        return nullptr;
    }
    // A missing track also yields 0, so a volume of 0 does not tell a silent track from one that
    // is gone; checks for absence use trackOf or isMusicPlaying instead.
    float volumeOf(const char* clip) {
        const auto* t = trackOf(clip);
        return t ? sound().trackVolume(t->id) : 0.f;
    }

    nh::World world;
};

TEST_F(MusicAndLoops, TheLevelMusicFadesInToPointThreeWhenTheManagerStarts) {
    player();
    music({clipNamed("level_theme", 60.f), clipNamed("other", 60.f)});
    world.stepFrame();
    const auto* t = trackOf("level_theme");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->volume, 0.3f);
    EXPECT_TRUE(t->loop);
    EXPECT_TRUE(t->persist) << "kept across scene loads";
    EXPECT_FLOAT_EQ(t->fadeIn, 2.f);
    EXPECT_FLOAT_EQ(t->fadeOut, 3.f);
    // The fade is linear over 2 s: after 1 s the volume is 0.3 × 1/2 = 0.15. One frame moves it by
    // 0.0025, so the tolerance of 0.01 allows an offset of a few frames.
    world.runFor(1.0);
    EXPECT_NEAR(volumeOf("level_theme"), 0.15f, 0.01f);
    world.runFor(1.0 + kFrame);
    EXPECT_FLOAT_EQ(volumeOf("level_theme"), 0.3f);
    EXPECT_EQ(trackOf("other"), nullptr);
}

TEST_F(MusicAndLoops, DyingFadesTheMusicOutOverTwoSecondsAndContinuingFadesItBackIn) {
    PlayerDie& pd = player();
    music({clipNamed("level_theme", 120.f)});
    world.runFor(3.0);
    ASSERT_FLOAT_EQ(volumeOf("level_theme"), 0.3f);

    pd.isDead = true;
    world.runFor(1.0);
    EXPECT_NEAR(volumeOf("level_theme"), 0.15f, 0.01f) << "half-way through the 2 s fade-out";
    world.runFor(1.0 + kFrame);
    EXPECT_FALSE(sound().isMusicPlaying());

    pd.isDead = false;
    world.stepFrame();
    EXPECT_NEAR(volumeOf("level_theme"), 0.0f, 0.01f);
    world.runFor(1.0);
    EXPECT_NEAR(volumeOf("level_theme"), 0.15f, 0.01f);
    world.runFor(1.0 + kFrame);
    EXPECT_FLOAT_EQ(volumeOf("level_theme"), 0.3f);
    EXPECT_EQ(sound().tracks().size(), 1u);
}

TEST_F(MusicAndLoops, HidingDucksTheMusicAndAManagerThatGoesLeavesItAtFullLevel) {
    player();
    AudioManager& m = music({clipNamed("level_theme", 120.f)});
    world.runFor(2.5);
    GameController::playerState = PlayerState::Hiding;
    world.runFor(0.7);
    EXPECT_NEAR(volumeOf("level_theme"), 0.3f * AudioManager::kHideDuck, 1e-4f);
    GameController::playerState = PlayerState::Normal;
    world.runFor(0.75);
    EXPECT_NEAR(volumeOf("level_theme"), 0.3f * (AudioManager::kHideDuck + 1.f) / 2.f, 0.005f) << "half-way back up";

    GameController::playerState = PlayerState::Hiding;
    world.runFor(0.7);
    // The duck level belongs to the sound manager and outlives the component that lowered it. A
    // manager destroyed during hiding must put it back to 1, or the kept track would stay quiet.
    world.destroy(m.object());  // the scene goes while the player hides; the kept music plays on
    world.stepFrame();
    EXPECT_FLOAT_EQ(sound().musicDuck(), 1.f);
    EXPECT_FLOAT_EQ(volumeOf("level_theme"), 0.3f);
}

TEST_F(MusicAndLoops, ASceneWithoutAPlayerGetsNoAutomaticMusic) {
    music({clipNamed("level_theme", 60.f)});
    world.runFrames(3);
    EXPECT_FALSE(sound().isMusicPlaying());
}

TEST_F(MusicAndLoops, ALevelWithoutTracksWarnsOnceAndStaysSilentThroughDeathAndContinue) {
    PlayerDie& pd = player();
    // Capture begins before the manager exists, so a warning given on activation is counted too.
    // The player is present, which leaves the empty list as the reason for silence.
    nh::LogCapture cap;
    music({});
    world.runFrames(3);
    pd.isDead = true;
    world.runFrames(3);
    pd.isDead = false;
    world.runFrames(3);
    EXPECT_FALSE(sound().isMusicPlaying());
    EXPECT_EQ(cap.count("AudioManager on 'Music': listMusic is empty; the level has no music"), 1);
}

TEST_F(MusicAndLoops, EffectsAndTrackChangesByIndexIgnoreIndicesOutsideTheirLists) {
    // No player is created, so no music starts by itself, and the silence checked below shows that
    // Change(2) and Change(-3) started nothing. Valid indices are 0 and 1 for the tracks and 0 for
    // the effects.
    auto& m = music({clipNamed("calm", 60.f), clipNamed("chase", 60.f)}, {clipNamed("scream", 0.5f)});
    world.stepFrame();
    nh::LogCapture cap;
    m.PlaySFX(0);
    m.PlaySFX(1);
    m.PlaySFX(-1);
    m.Change(2);
    m.Change(-3);
    world.stepFrame();
    EXPECT_EQ(rec().starts("scream").size(), 1u);
    EXPECT_TRUE(cap.contains("AudioManager: PlaySFX(1) is outside listSFX (1 clips); nothing played"));
    EXPECT_TRUE(cap.contains("AudioManager: PlaySFX(-1) is outside listSFX (1 clips); nothing played"));
    EXPECT_TRUE(cap.contains("AudioManager: Change(2) is outside listMusic (2 tracks); the music stays"));
    EXPECT_FALSE(sound().isMusicPlaying());

    m.Change(1);
    const auto* t = trackOf("chase");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(sound().trackVolume(t->id), 1.f) << "no fade-in";
    EXPECT_FALSE(t->persist);
    EXPECT_TRUE(t->loop);
    EXPECT_FLOAT_EQ(t->fadeOut, 2.f);

    // The global volume multiplies the track's own: 1 × 0.25 = 0.25.
    m.SetVolumeMusic(0.25f);
    EXPECT_FLOAT_EQ(sound().globalMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("chase"), 0.25f);
}

TEST_F(MusicAndLoops, ASecondManagerInTheSceneRemovesItselfAndTheFirstPlaysOn) {
    player();
    auto& first = music({clipNamed("level_theme", 60.f)}, {}, "Music");
    auto& second = music({clipNamed("intruder", 60.f)}, {}, "Music2");
    // A Ref turns empty when its object is destroyed, whereas the plain reference second would
    // dangle, so only the Ref is read after the frames.
    nh::Ref<nh::SceneObject> secondObject(&second.object());
    world.runFrames(2);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AudioManager::Instance.get(), &first);
    EXPECT_NE(trackOf("level_theme"), nullptr);
    EXPECT_EQ(trackOf("intruder"), nullptr);
}

struct HidingLoop : MusicAndLoops {
    LoopSound& loop() {
        nh::SceneObject& o = world.createObject("Heart");
        auto& l = o.addComponent<LoopSound>();
        l.audioClip = clipNamed("heartbeat", 0.3f);
        return l;
    }
    // Start times of the loop clip, in seconds after `from`.
    std::vector<double> playsSince(double from) {
        std::vector<double> out;
        for (const auto& e : rec().starts("heartbeat"))
            if (e.time >= from - 1e-9) out.push_back(e.time - from);
        return out;
    }
};

TEST_F(HidingLoop, HidingForThreeAndAHalfSecondsPlaysTheClipThreeTimesAndTheCountRestarts) {
    LoopSound& l = loop();
    world.stepFrame();
    ASSERT_NE(l.audioSource.get(), nullptr) << "a source is added when there is none";
    EXPECT_EQ(l.audioSource.get(), l.getComponent<nh::AudioSource>());

    double hidAt = world.time().unscaledTime();
    GameController::playerState = PlayerState::Hiding;
    // Plays fall 1, 2 and 3 s after hiding begins, none at 0 s, and 3.5 s ends clear of the next
    // one at 4 s.
    world.runFor(3.5);
    std::vector<double> plays = playsSince(hidAt);
    ASSERT_EQ(plays.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(plays[static_cast<std::size_t>(i)], i + 1.0, 1.5 * kFrame);

    GameController::playerState = PlayerState::Normal;
    world.runFor(3.0);
    EXPECT_EQ(playsSince(hidAt).size(), 3u) << "leaving the hiding place stops the loop";

    world.runFor(0.5);  // hide again half-way between two former ticks
    hidAt = world.time().unscaledTime();
    GameController::playerState = PlayerState::Hiding;
    world.runFor(0.9);
    EXPECT_TRUE(playsSince(hidAt).empty());
    world.runFor(1.3);
    plays = playsSince(hidAt);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[0], 1.0, 1.5 * kFrame) << "the first play one second after the second hiding began";
}

TEST_F(HidingLoop, PlaysMayOverlapAndStandStillWhileTheGameIsPaused) {
    LoopSound& l = loop();
    l.audioClip = clipNamed("heartbeat", 2.5f);  // longer than the period
    world.stepFrame();
    GameController::playerState = PlayerState::Hiding;
    // Plays at 1 and 2 s last until 3.5 and 4.5 s, so both sound at 2.5 s.
    world.runFor(2.5);
    EXPECT_EQ(rec().soundingVoices().size(), 2u) << "one-shots overlap";

    world.time().setTimeScale(0.f);
    const std::size_t before = rec().starts("heartbeat").size();
    // The period counts scaled time: frames go on passing, but the next play comes no closer. It
    // was due in 0.5 s when the pause began, so the 1 s after the pause brings exactly one.
    world.runFor(5.0);
    EXPECT_EQ(rec().starts("heartbeat").size(), before);
    world.time().setTimeScale(1.f);
    world.runFor(1.0);
    EXPECT_EQ(rec().starts("heartbeat").size(), before + 1);
}

TEST_F(HidingLoop, StartingTheLoopTwiceStillLeavesOneRepetitionThatCancelStops) {
    LoopSound& l = loop();
    world.stepFrame();
    // The player does not hide here; the calls alone drive the loop. Two independent repetitions
    // would log four plays in 2.5 s, at 1 and 2 s each, where one logs two.
    l.PlaySoundLoop();
    l.PlaySoundLoop();
    const double from = world.time().unscaledTime();
    world.runFor(2.5);
    EXPECT_EQ(playsSince(from).size(), 2u);
    l.CancelSound();
    l.CancelSound();  // nothing to stop: harmless
    world.runFor(2.0);
    EXPECT_EQ(playsSince(from).size(), 2u);
}

TEST_F(MusicAndLoops, StepsSoundInEveryModeButNightmare) {
    nh::SceneObject& o = world.createObject("Feet");
    auto& steps = o.addComponent<PlaySound>();
    steps.stepSound = clipNamed("step", 0.1f);
    world.stepFrame();
    const struct {
        int mode;
        std::size_t plays;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        StaticIndexOfJollock::modeGame = c.mode;
        // Clearing the record lets the count stand for this mode alone. The second step comes 0.05
        // s into a 0.1 s clip, so a count of 2 also shows that steps may overlap.
        rec().clear();
        steps.OnStep();
        world.runFor(0.05);
        steps.OnStep();  // before the first has ended
        world.stepFrame();
        EXPECT_EQ(rec().starts("step").size(), c.plays) << "mode " << c.mode;
    }
}

}  // namespace
}  // namespace game
