/*
 * Plays clips through a SoundManager inside a World and compares what the manager reports with
 * what a recording backend received. The tests read trackVolume for the manager's own figure and
 * heard() for the gain of the clip's newest recorded voice, so a fade that is calculated but not
 * passed on shows up as a difference. Time moves when a test calls stepFrame or runFor, which lets
 * fades be checked at chosen moments. Checks made with no step after a call cover effects that
 * must be immediate.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nh {
namespace {

// GoogleTest builds a new fixture for each test, so tracks, voices, global volume and duck do not
// carry over from one test to the next.
struct SoundManagerTest : ::testing::Test {
    SoundManagerTest() { level = &world.createScene("scene1"); }
    SoundManager& sound() { return world.system<SoundManager>(); }
    RecordingBackend& rec() { return *world.system<AudioSystem>().recording(); }
    // The clip holds 1000 samples per second of length, so 0.5 s gives 500 samples, all at 0.25.
    // The name is what heard() and starts() later look up.
    static ClipRef clipOf(const char* name, float seconds) {
        return std::make_shared<const AudioClip>(
            name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.25f));
    }
    // The gain last recorded for the voice of a track's clip.
    float heard(const char* clip) {
        // With several starts of one clip, the last one counts. -1 means the clip was never
        // started and 0 that its voice has stopped or is silent, so expecting 0 also proves that
        // it did start.
        const auto starts = rec().starts(clip);
        if (starts.empty()) return -1.f;
        const RecordedVoice* v = rec().voice(starts.back().voice);
        return v->sounding() ? v->params.gain : 0.f;
    }
    World world;
    Scene* level = nullptr;
};

TEST_F(SoundManagerTest, MusicFadesInToItsVolumeOverSimulatedTime) {
    // After the clip come the volume, whether it loops, whether it survives a scene load, the
    // fade-in seconds and the fade-out seconds.
    const int id = sound().PlayMusic(clipOf("level", 60.f), 0.3f, true, true, 2.f, 3.f);
    EXPECT_FLOAT_EQ(sound().trackVolume(id), 0.f);
    EXPECT_FLOAT_EQ(heard("level"), 0.f);
    world.runFor(1.0);
    // Half of the 2 s fade-in has passed: 0.3 * 1/2 = 0.15.
    EXPECT_NEAR(sound().trackVolume(id), 0.15f, 1e-3f);
    EXPECT_NEAR(heard("level"), 0.15f, 1e-3f);
    // The extra frame of 1/60 s carries the fade past its end, so the exact comparison does not
    // depend on how the frame steps add up to 2 s.
    world.runFor(1.0 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(sound().trackVolume(id), 0.3f);
    world.runFor(5.0);
    EXPECT_NEAR(heard("level"), 0.3f, 1e-5f) << "stays at its volume";
}

TEST_F(SoundManagerTest, NewMusicFadesEachOldTrackOutWithItsOwnFadeOut) {
    const int a = sound().PlayMusic(clipOf("a", 60.f), 1.f, true, false, 0.f, 1.f);
    const int b = sound().PlayMusic(clipOf("b", 60.f), 1.f, true, false, 0.f, 4.f);
    world.runFor(0.5);
    // This replaces b at 0.5 s; a has been fading since b started at 0 s and is not given a new
    // fade here.
    const int c = sound().PlayMusic(clipOf("c", 60.f), 0.8f, true, false, 2.f, 2.f);
    world.runFor(0.5);
    EXPECT_EQ(sound().track(a), nullptr) << "a ended 1 s after b replaced it";
    // At 1 s, b has faded for 0.5 of its 4 s: 1 - 0.5/4 = 0.875. Meanwhile c has risen for 0.5 of
    // 2 s: 0.8 * 0.25 = 0.2.
    EXPECT_NEAR(sound().trackVolume(b), 0.875f, 1e-3f) << "b fades over its own 4 s";
    EXPECT_NEAR(sound().trackVolume(c), 0.2f, 1e-3f);
    world.runFor(3.5 + 1.0 / 60.0);
    EXPECT_EQ(sound().track(b), nullptr);
    EXPECT_FLOAT_EQ(sound().trackVolume(c), 0.8f);
    EXPECT_EQ(sound().tracks().size(), 1u);
}

TEST_F(SoundManagerTest, StopAllMusicFadesEverythingOutAndEndsIt) {
    const int id = sound().PlayMusic(clipOf("level", 60.f), 0.3f, true, true, 0.f, 3.f);
    world.runFor(1.0);
    sound().StopAllMusic(2.f);
    world.runFor(1.0);
    // The 2 s given to StopAllMusic win over the track's own 3 s: 0.3 * 1/2 = 0.15, where 3 s
    // would leave 0.2.
    EXPECT_NEAR(sound().trackVolume(id), 0.15f, 1e-3f);
    world.runFor(1.0 + 1.0 / 60.0);
    EXPECT_FALSE(sound().isMusicPlaying());
    EXPECT_FLOAT_EQ(heard("level"), 0.f);
    EXPECT_TRUE(rec().soundingVoices().empty());
    // Dying and continuing: the music comes back with a fresh fade-in.
    const int again = sound().PlayMusic(clipOf("level", 60.f), 0.3f, true, true, 2.f, 3.f);
    world.runFor(2.0 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(sound().trackVolume(again), 0.3f);
}

// A track stopped this early is at or near volume 0, so its fade-out has almost no distance to
// cover. It must still run out and remove the track.
TEST_F(SoundManagerTest, AFadeOutOfATrackThatHasOnlyJustBegunToFadeInEnds) {
    const struct {
        const char* name;
        double playedFor;  // seconds of fade-in before the stop
        bool byNewMusic;   // stopped by the next PlayMusic (its own fade-out) instead of StopAllMusic
    } cases[] = {
        {"stopped in the frame it started", 0.0, false},
        {"stopped one frame into its fade-in", 1.0 / 60.0, false},
        {"replaced in the frame it started", 0.0, true},
        {"replaced one frame into its fade-in", 1.0 / 60.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one World, so music left over from the previous case is cut off first.
        sound().StopAllMusic(0.f);
        const int id = sound().PlayMusic(clipOf("level", 60.f), 1.f, true, false, 3.f, 1.f);
        // With 0.0 no frame runs at all, and the stop meets a track that has never been updated.
        if (c.playedFor > 0.0) world.runFor(c.playedFor);
        if (c.byNewMusic)
            sound().PlayMusic(clipOf("next", 60.f), 1.f, true, false, 0.f, 0.f);
        else
            sound().StopAllMusic(1.f);
        // The fade-out lasts 1 s in both ways of stopping; two more frames leave room for the one
        // in which the track is removed.
        world.runFor(1.0 + 2.0 / 60.0);
        EXPECT_EQ(sound().track(id), nullptr) << "the fade-out is over";
        EXPECT_FLOAT_EQ(heard("level"), 0.f);
    }
}

TEST_F(SoundManagerTest, StopAllMusicWithoutAFadeStopsAtOnce) {
    sound().PlayMusic(clipOf("m", 60.f), 1.f, true, false, 1.f, 1.f);
    sound().StopAllMusic(0.f);
    EXPECT_FALSE(sound().isMusicPlaying());
    EXPECT_TRUE(rec().soundingVoices().empty());
}

TEST_F(SoundManagerTest, GlobalMusicVolumeScalesPlayingMusicAtOnce) {
    EXPECT_FLOAT_EQ(sound().globalMusicVolume(), 1.f);
    sound().PlayMusic(clipOf("level", 60.f), 0.5f, true, true, 0.f, 0.f);
    world.stepFrame();
    EXPECT_FLOAT_EQ(heard("level"), 0.5f);
    sound().setGlobalMusicVolume(0.4f);
    // The setter itself passes the new gain to the playing voice: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(heard("level"), 0.2f) << "no frame needed";
    sound().PlaySfx(clipOf("sfx", 1.f));
    EXPECT_FLOAT_EQ(heard("sfx"), 1.f) << "effects are not music";
    sound().setGlobalMusicVolume(1.7f);  // kept as set; what is heard stays within [0, 1]
    EXPECT_FLOAT_EQ(sound().globalMusicVolume(), 1.7f);
    // 0.5 * 1.7 = 0.85. Had the setting itself been cut to 1, 0.5 would be heard.
    EXPECT_FLOAT_EQ(heard("level"), 0.85f);
    sound().setGlobalMusicVolume(0.f);
    const int next = sound().PlayMusic(clipOf("next", 60.f), 1.f, true, false, 0.f, 0.f);
    // trackVolume includes the global volume, so a track asked to play at 1 reports 1 * 0 = 0.
    EXPECT_FLOAT_EQ(sound().trackVolume(next), 0.f);
    EXPECT_FLOAT_EQ(heard("next"), 0.f);
}

TEST_F(SoundManagerTest, DuckingGlidesTheMusicDownAndBackUpWithoutTouchingEffects) {
    const int id = sound().PlayMusic(clipOf("level", 60.f), 0.5f, true, true, 0.f, 0.f);
    sound().PlaySfx(clipOf("sfx", 30.f));
    world.stepFrame();
    std::vector<MusicEvent> told;
    sound().addObserver([&](const MusicEvent& e) { told.push_back(e); });
    sound().duckMusic(0.3f, 0.5f);
    // The observer hears of the duck during the call, once, with the target and the glide time; no
    // frame has run yet.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, MusicEvent::Kind::Duck);
    EXPECT_FLOAT_EQ(told[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(told[0].fade, 0.5f);
    world.runFor(0.25);
    // The duck factor goes from 1 to 0.3 in 0.5 s, so after 0.25 s it is 1 - 0.7/2 = 0.65, and it
    // multiplies the track's 0.5.
    EXPECT_NEAR(sound().trackVolume(id), 0.5f * 0.65f, 0.01f) << "half way down after half the time";
    EXPECT_NEAR(heard("level"), sound().trackVolume(id), 1e-6f) << "what is heard is the track's volume";
    world.runFor(0.5);
    EXPECT_NEAR(sound().trackVolume(id), 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(heard("sfx"), 1.f);
    const int next = sound().PlayMusic(clipOf("next", 60.f), 1.f, true, true, 0.f, 0.f);
    EXPECT_NEAR(sound().trackVolume(next), 0.3f, 1e-5f) << "music started while ducked is ducked too";

    sound().duckMusic(1.f, 1.f);  // back up over a second, from where it is
    world.runFor(0.5);
    // Halfway from 0.3 back to 1 is again 0.65.
    EXPECT_NEAR(sound().musicDuck(), 0.65f, 0.02f);
    world.runFor(0.6);
    EXPECT_FLOAT_EQ(sound().trackVolume(next), 1.f);
    sound().duckMusic(0.2f, 0.f);
    EXPECT_NEAR(heard("next"), 0.2f, 1e-6f) << "no glide: at once, without a frame";
    // NaN would turn each gain multiplied by it into NaN, so it counts as 1, which also lifts the
    // 0.2 set just before.
    sound().duckMusic(std::nanf(""), 0.f);
    EXPECT_FLOAT_EQ(sound().musicDuck(), 1.f) << "a duck that is not a number is none";
}

TEST_F(SoundManagerTest, SoundEffectsPlayOnceAtFullVolumeAndOverlap) {
    sound().PlaySfx(clipOf("hit", 0.5f));
    world.runFor(0.25);
    sound().PlaySfx(clipOf("hit", 0.5f));
    const auto starts = rec().starts("hit");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[0].gain, 1.f);
    EXPECT_FALSE(starts[0].loop);
    // The first hit lasts until 0.5 s and the second starts at 0.25 s, so both sound here; the
    // second is over at 0.75 s.
    EXPECT_EQ(rec().soundingVoices().size(), 2u);
    world.runFor(0.5);
    EXPECT_TRUE(rec().soundingVoices().empty());
}

TEST_F(SoundManagerTest, OnlyKeptMusicSurvivesASceneLoad) {
    const int kept = sound().PlayMusic(clipOf("kept", 60.f), 1.f, true, true, 0.f, 0.f);
    world.runFor(0.5);
    world.unloadScene(*level);
    Scene& next = world.createScene("scene2");
    world.setActiveScene(next);
    world.stepFrame();
    EXPECT_NE(sound().track(kept), nullptr);
    const int local = sound().PlayMusic(clipOf("local", 60.f), 1.f, true, false, 0.f, 0.f);
    // No frame has run since the new music started, so a fade-out of 0 removes the old track
    // within PlayMusic itself.
    EXPECT_EQ(sound().track(kept), nullptr) << "replaced at once: it had no fade-out";
    world.stepFrame();
    world.unloadScene(next);
    world.stepFrame();
    EXPECT_EQ(sound().track(local), nullptr);
    EXPECT_TRUE(rec().soundingVoices().empty());
}

TEST_F(SoundManagerTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    const int id = sound().PlayMusic(clipOf("level", 60.f), 1.f, true, true, 2.f, 0.f);
    world.time().setTimeScale(0.f);
    // With a time scale of 0 game time stands still, yet 1 s of the 2 s fade-in passes, giving
    // 0.5.
    world.runFor(1.0);
    EXPECT_NEAR(sound().trackVolume(id), 0.5f, 1e-3f);
}

TEST_F(SoundManagerTest, MusicWithoutLoopEndsWithItsClip) {
    const int id = sound().PlayMusic(clipOf("jingle", 1.f), 1.f, false, false, 0.f, 0.f);
    // 0.9 s is just inside the 1 s clip and the next 0.2 s goes past its end. From then on the id
    // finds no track.
    world.runFor(0.9);
    EXPECT_NE(sound().track(id), nullptr);
    world.runFor(0.2);
    EXPECT_EQ(sound().track(id), nullptr);
    EXPECT_FALSE(sound().isMusicPlaying());
}

TEST_F(SoundManagerTest, MusicWithoutAClipPlaysNothing) {
    // 0 is the id for "no track was started".
    EXPECT_EQ(sound().PlayMusic(nullptr, 1.f, true, false, 0.f, 0.f), 0);
    EXPECT_FALSE(sound().isMusicPlaying());
}

}  // namespace
}  // namespace nh
