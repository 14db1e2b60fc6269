/*
 * Drives an AudioMixer without a sound device and checks what it tells its backend. The fixture
 * gives the mixer a RecordingBackend and moves time on only through advance(), so results are
 * exact and repeatable. Tests create a source, start voices on it, step some frames, and then
 * compare the mixer's own answers with the recorded events and voice parameters. A source has one
 * main voice, started by play(), and any number of overlapping one-shots. The last tests use the
 * backend alone, for its bounded log and the forgetting of ended voices, and then move a sounding
 * voice to a new backend.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/audio/RecordingBackend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nh {
namespace {

// A mixer on a recording backend, stepped in 60 Hz frames like a headless run.
struct MixerFixture : ::testing::Test {
    // The mixer owns the backend; the raw pointer only looks into it. After replaceBackend() the
    // old backend is gone, so a test must point `recording` at the new one before using it again.
    MixerFixture() {
        auto rec = std::make_unique<RecordingBackend>();
        recording = rec.get();
        mixer = std::make_unique<AudioMixer>(std::move(rec));
    }
    // Rounds to whole frames, so 0.95 s is 57 steps. Rounding instead of truncating keeps a
    // product that lands just under a whole number from losing a frame.
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) mixer->advance(1.0 / 60.0);
    }
    // At 1000 samples a second and one channel, the sample count is the length in milliseconds:
    // 0.8 s gives 800 samples. The constant value does not matter, since only timing and gain are
    // checked.
    static ClipRef clipOf(const std::string& name, float seconds) {
        return std::make_shared<const AudioClip>(
            name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.25f));
    }
    RecordingBackend* recording = nullptr;
    std::unique_ptr<AudioMixer> mixer;
};

using AudioMixerTest = MixerFixture;

TEST_F(AudioMixerTest, PlayIsRecordedWithTimeGainAndPitch) {
    const SourceId s = mixer->createSource({.volume = 0.6f, .pitch = 1.25f});
    run(0.5);
    mixer->play(s, clipOf("door_open", 1.f));
    const auto starts = recording->starts("door_open");
    ASSERT_EQ(starts.size(), 1u);
    // Event times are the mixer's own clock: 30 frames of 1/60 s have passed.
    EXPECT_NEAR(starts[0].time, 0.5, 1e-9);
    EXPECT_EQ(starts[0].source, s);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.6f);
    EXPECT_FLOAT_EQ(starts[0].pitch, 1.25f);
}

TEST_F(AudioMixerTest, IsPlayingEndsAfterTheClipLengthDividedByPitch) {
    struct Case { float pitch; double lasts; } cases[] = {{1.f, 1.0}, {2.f, 0.5}, {0.5f, 2.0}};
    for (const Case& c : cases) {
        const SourceId s = mixer->createSource({.pitch = c.pitch});
        mixer->play(s, clipOf("c", 1.f));
        // Stops two frames before the expected end, then runs those two. At pitch 2 the voice
        // still plays after 28 frames and has finished after 30.
        run(c.lasts - 1.0 / 30.0);
        EXPECT_TRUE(mixer->isPlaying(s)) << "pitch " << c.pitch;
        run(1.0 / 30.0);
        EXPECT_FALSE(mixer->isPlaying(s)) << "pitch " << c.pitch;
        EXPECT_EQ(recording->count(AudioEventKind::Finish), 1) << "pitch " << c.pitch;
        // Without clearing, the Finish events of earlier cases would add to the count of 1
        // expected for each pitch.
        recording->clear();
    }
}

TEST_F(AudioMixerTest, APitchChangeWhilePlayingStretchesWhatIsLeft) {
    const SourceId s = mixer->createSource();
    mixer->play(s, clipOf("c", 1.f));
    run(0.5);
    EXPECT_NEAR(mixer->time(s), 0.5, 1e-6);
    mixer->setPitch(s, 0.5f);  // the remaining half second of clip now takes one second
    // The stretched rest needs 60 frames. 57 frames leave the voice playing, and the 6 after that
    // take it past the end.
    run(0.95);
    EXPECT_TRUE(mixer->isPlaying(s));
    run(0.1);
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_EQ(recording->count(AudioEventKind::Pitch), 1);
}

TEST_F(AudioMixerTest, ALoopingSourcePlaysUntilStoppedAndItsTimeWraps) {
    const SourceId s = mixer->createSource({.loop = true});
    mixer->play(s, clipOf("loop", 1.f));
    run(2.5);
    EXPECT_TRUE(mixer->isPlaying(s));
    // 2.5 s into a 1 s loop is two full rounds and half of a third. Reaching the end of a round
    // must not record a Finish, which is checked below.
    EXPECT_NEAR(mixer->time(s), 0.5, 1e-6);
    mixer->stop(s);
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_EQ(recording->count(AudioEventKind::Stop), 1);
    EXPECT_EQ(recording->count(AudioEventKind::Finish), 0);
}

TEST_F(AudioMixerTest, OneShotsOverlapOnOneSourceEachAtItsOwnScale) {
    const SourceId s = mixer->createSource({.volume = 0.5f});
    mixer->playOneShot(s, clipOf("slash", 1.f), 1.f);
    run(0.25);
    mixer->playOneShot(s, clipOf("slash", 1.f), 0.2f);
    run(0.25);
    // No scale is given here. The three voices now started at 0, 0.25 and 0.5 s, and none has
    // replaced another.
    mixer->playOneShot(s, clipOf("slash2", 1.f));
    EXPECT_EQ(mixer->voiceCount(s), 3);
    EXPECT_EQ(recording->soundingVoices().size(), 3u);
    const auto starts = recording->starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    // The source's volume times the shot's own scale: 0.5 x 0.2 = 0.1.
    EXPECT_FLOAT_EQ(starts[1].gain, 0.1f);
    EXPECT_NEAR(starts[1].time, 0.25, 1e-9);
    EXPECT_NEAR(starts[2].time, 0.5, 1e-9);

    // The clock is then at 1.05 s. The voices end at 1.0, 1.25 and 1.5 s, so two are left, and 0.5
    // s later, at 1.55 s, none.
    run(0.55);  // the first has ended, the later two still sound
    EXPECT_EQ(mixer->voiceCount(s), 2);
    EXPECT_TRUE(mixer->isPlaying(s));
    run(0.5);
    EXPECT_FALSE(mixer->isPlaying(s));
}

TEST_F(AudioMixerTest, PlayRestartsTheMainVoiceAndLeavesOneShotsAlone) {
    const SourceId s = mixer->createSource();
    const VoiceId shot = mixer->playOneShot(s, clipOf("shot", 2.f));
    const VoiceId first = mixer->play(s, clipOf("main", 1.f));
    run(0.5);
    // A second play() ends the first main voice and starts a new one with a new id, rather than
    // rewinding the old one.
    const VoiceId second = mixer->play(s, clipOf("main", 1.f));
    EXPECT_NE(first, second);
    EXPECT_FALSE(recording->voice(first)->sounding());
    EXPECT_TRUE(recording->voice(shot)->sounding());
    // The source's time follows the main voice: it is back at zero although the one-shot is
    // already half a second in.
    EXPECT_NEAR(mixer->time(s), 0.0, 1e-9) << "from the beginning";
    EXPECT_EQ(mixer->voiceCount(s), 2);
}

TEST_F(AudioMixerTest, StopSilencesOneShotsToo) {
    const SourceId s = mixer->createSource();
    mixer->play(s, clipOf("main", 1.f));
    mixer->playOneShot(s, clipOf("a", 1.f));
    mixer->playOneShot(s, clipOf("b", 1.f));
    mixer->stop(s);
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_TRUE(recording->soundingVoices().empty());
    // One Stop for the main voice and one for each of the two one-shots.
    EXPECT_EQ(recording->count(AudioEventKind::Stop), 3);
}

TEST_F(AudioMixerTest, AVolumeChangeReachesEveryVoiceAndKeepsOneShotScales) {
    const SourceId s = mixer->createSource({.volume = 1.f});
    const VoiceId main = mixer->play(s, clipOf("m", 5.f));
    const VoiceId quiet = mixer->playOneShot(s, clipOf("q", 5.f), 0.2f);
    run(1.0);
    mixer->setVolume(s, 0.5f);
    EXPECT_FLOAT_EQ(recording->voice(main)->params.gain, 0.5f);
    // The shot keeps its scale of 0.2 under the new volume: 0.5 x 0.2 = 0.1. Setting the gain to
    // the bare volume would make it as loud as the main voice.
    EXPECT_FLOAT_EQ(recording->voice(quiet)->params.gain, 0.1f);
    const auto ev = recording->eventsOf(main);
    ASSERT_EQ(ev.back().kind, AudioEventKind::Gain);
    EXPECT_NEAR(ev.back().time, 1.0, 1e-9);
    mixer->setVolume(s, 0.5f);
    // Both events come from the first change, one per voice.
    EXPECT_EQ(recording->count(AudioEventKind::Gain), 2) << "an unchanged volume records nothing";
}

TEST_F(AudioMixerTest, VolumesAreLimitedToTheirRange) {
    // Out-of-range values are limited already when the source is created: volume 3 becomes 1 and
    // pitch -1 becomes 0.
    const SourceId s = mixer->createSource({.volume = 3.f, .pitch = -1.f});
    EXPECT_FLOAT_EQ(mixer->settings(s)->volume, 1.f);
    EXPECT_FLOAT_EQ(mixer->settings(s)->pitch, 0.f);
    // NaN compares false with every bound, so a plain range check could let it through and spoil
    // each gain computed from it. The volume must stay at 1.
    mixer->setVolume(s, NAN);
    EXPECT_FLOAT_EQ(mixer->settings(s)->volume, 1.f);
    mixer->setVolume(s, -0.5f);
    EXPECT_FLOAT_EQ(mixer->settings(s)->volume, 0.f);
}

TEST_F(AudioMixerTest, MixerGroupAndMasterVolumesScaleTheirSourcesLive) {
    const SourceId music = mixer->createSource({.volume = 0.8f, .mixerGroup = "Music"});
    const SourceId sfx = mixer->createSource({.volume = 1.f, .mixerGroup = "SFX"});
    const VoiceId m = mixer->play(music, clipOf("m", 10.f));
    const VoiceId e = mixer->play(sfx, clipOf("e", 10.f));
    mixer->setGroupVolume("Music", 0.5f);
    // Gain is source volume x group volume x master volume. Music goes from 0.8 x 0.5 = 0.4 to 0.2
    // once the master is halved; SFX, whose group was never set, goes from 1 to 0.5.
    EXPECT_FLOAT_EQ(recording->voice(m)->params.gain, 0.4f);
    EXPECT_FLOAT_EQ(recording->voice(e)->params.gain, 1.f);
    EXPECT_FLOAT_EQ(mixer->groupVolume("Music"), 0.5f);
    // A group nobody has set counts as full volume, so naming a new group on a source does not
    // silence it.
    EXPECT_FLOAT_EQ(mixer->groupVolume("Unknown"), 1.f);
    mixer->setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(recording->voice(m)->params.gain, 0.2f);
    EXPECT_FLOAT_EQ(recording->voice(e)->params.gain, 0.5f);
    // Moving a source to another group takes that group's volume.
    SourceSettings moved = *mixer->settings(sfx);
    // The settings are copied and passed back whole, so only the group differs. The gain becomes 1
    // x 0.5 x 0.5 = 0.25 on the voice that is already sounding.
    moved.mixerGroup = "Music";
    mixer->configure(sfx, moved);
    EXPECT_FLOAT_EQ(recording->voice(e)->params.gain, 0.25f);
}

TEST_F(AudioMixerTest, DistanceFromTheListenerFadesA3DSource) {
    // A small 3D source audible only nearby: full up to 1 m, silent from 2.5 m.
    struct Case { float blend; float distance; float gain; } cases[] = {
        {1.f, 0.5f, 1.f}, {1.f, 1.75f, 0.5f}, {1.f, 2.5f, 0.f}, {1.f, 10.f, 0.f},
        {0.f, 10.f, 1.f}, {0.5f, 10.f, 0.5f}, {0.5f, 1.75f, 0.75f},
    };
    for (const Case& c : cases) {
        // No rolloff is given, so the fall-off is linear: at 1.75 m it is (2.5 - 1.75) / (2.5 - 1)
        // = 0.5. The blend mixes that with the unplaced gain of 1, so a blend of 0.5 gives 0.5 x 1
        // + 0.5 x 0.5 = 0.75, and never falls below 0.5 however far away the source is.
        const SourceId s = mixer->createSource({.spatialBlend = c.blend, .minDistance = 1.f, .maxDistance = 2.5f});
        mixer->setPosition(s, {c.distance, 0.f, 0.f});
        mixer->play(s, clipOf("p", 1.f));
        EXPECT_NEAR(mixer->currentGain(s), c.gain, 1e-5f) << "blend " << c.blend << " at " << c.distance;
        mixer->destroySource(s);
    }
}

TEST_F(AudioMixerTest, ARolloffFallsOffAsInARoomAndEndsAtMaxDistance) {
    // A house's placed sound: full within 1 m, min / (min + 1.5 (d - min)) beyond,
    // faded to silence over the last quarter of [1, 17] (from 13 m on).
    struct Case { float min; float distance; float gain; } cases[] = {
        {1.f, 0.5f, 1.f},
        {1.f, 1.f, 1.f},
        {1.f, 5.f, 1.f / 7.f},          // across a room: clearly heard
        {1.f, 11.f, 1.f / 16.f},        // two rooms away: faint
        {1.f, 15.f, 1.f / 22.f * 0.5f},  // half-way through the fade
        {1.f, 17.f, 0.f},
        {1.f, 40.f, 0.f},
        {0.f, 0.f, 1.f},                // no minimum distance: full at the source itself
        {0.f, 1.f, 0.01f / (0.01f + 1.5f)},
    };
    // At 5 m the gain is 1 / (1 + 1.5 x 4) = 1/7. At 15 m it is 1 / (1 + 1.5 x 14) = 1/22, halved
    // because 15 lies midway between 13 and 17. With a minimum of 0 the ratio would be zero
    // everywhere, so 0.01 stands in for it there, while the distance is still measured from 0:
    // 0.01 / 1.51 at 1 m.
    for (const Case& c : cases) {
        const SourceId s = mixer->createSource(
            {.spatialBlend = 1.f, .minDistance = c.min, .maxDistance = 17.f, .rolloff = 1.5f});
        mixer->setPosition(s, {0.f, 0.f, c.distance});
        mixer->play(s, clipOf("step", 1.f));
        EXPECT_NEAR(mixer->currentGain(s), c.gain, 1e-5f) << "min " << c.min << " at " << c.distance;
        mixer->destroySource(s);
    }
    // The negative value is raised to 0 when the source is created.
    SourceSettings bad{.rolloff = -2.f};
    EXPECT_EQ(mixer->settings(mixer->createSource(bad))->rolloff, 0.f) << "a negative rolloff is the linear fall-off";
}

TEST_F(AudioMixerTest, VelocitiesOfListenerAndSourcesReachTheBackend) {
    const SourceId placed = mixer->createSource({.spatialBlend = 1.f});
    const SourceId flat = mixer->createSource({});
    const VoiceId v = mixer->play(placed, clipOf("step", 10.f));
    const VoiceId w = mixer->play(flat, clipOf("music", 10.f));
    mixer->setPosition(placed, {0.f, 0.f, 1.f}, {0.f, 0.f, 1.8f});
    // Both sources get the same position and velocity. Only the one with a spatial blend may pass
    // them on.
    mixer->setPosition(flat, {0.f, 0.f, 1.f}, {0.f, 0.f, 1.8f});
    EXPECT_EQ(recording->voice(v)->params.velocity, glm::vec3(0.f, 0.f, 1.8f));
    EXPECT_EQ(recording->voice(w)->params.velocity, glm::vec3(0.f)) << "a 2D source is not placed, nor moved";
    // The position is the same as before and only the velocity changes, so a shortcut for unmoved
    // sources must compare both. Otherwise the backend would keep the old speed.
    mixer->setPosition(placed, {0.f, 0.f, 1.f}, {0.f, 0.f, 0.f});
    EXPECT_EQ(recording->voice(v)->params.velocity, glm::vec3(0.f)) << "stopping where it is still reaches the backend";
    mixer->setListener({.position = {1.f, 0.f, 0.f}, .velocity = {2.5f, 0.f, 0.f}});
    EXPECT_EQ(recording->listener().velocity, glm::vec3(2.5f, 0.f, 0.f));
}

TEST_F(AudioMixerTest, TheReverbReachesTheBackendOnceAndAgainAfterAChangeOfBackend) {
    EXPECT_TRUE(mixer->reverb().dry()) << "a new mixer is dry";
    mixer->setReverb(*ReverbSettings::preset("hall"));
    // Setting the same reverb again is not passed on, which keeps the count at 1.
    mixer->setReverb(*ReverbSettings::preset("hall"));
    EXPECT_EQ(recording->count(AudioEventKind::Reverb), 1);
    EXPECT_EQ(recording->reverb().name, "hall");
    auto next = std::make_unique<RecordingBackend>();
    RecordingBackend* second = next.get();
    // The mixer has to remember the reverb itself, since the new backend starts without it. From
    // here on only `second` may be read, as the first backend no longer exists.
    mixer->replaceBackend(std::move(next));
    EXPECT_EQ(second->reverb().name, "hall");
}

TEST_F(AudioMixerTest, MovingTheListenerOrTheSourceUpdatesTheGain) {
    const SourceId s = mixer->createSource({.spatialBlend = 1.f, .minDistance = 1.f, .maxDistance = 3.f});
    mixer->setPosition(s, {0.f, 0.f, 5.f});
    const VoiceId v = mixer->play(s, clipOf("p", 10.f));
    // The listener is still at the origin, 5 m away and beyond the 3 m limit. The voice starts all
    // the same, at gain 0, so that it can be heard once the listener comes closer.
    EXPECT_FLOAT_EQ(recording->voice(v)->params.gain, 0.f);
    mixer->setListener({.position = {0.f, 0.f, 4.f}});
    // The listener at 4 m is now 1 m from the source, which is the minimum distance and so full
    // volume.
    EXPECT_FLOAT_EQ(recording->voice(v)->params.gain, 1.f);
    EXPECT_EQ(recording->listener().position, glm::vec3(0.f, 0.f, 4.f));
    mixer->setPosition(s, {0.f, 0.f, 5.f});
    EXPECT_EQ(recording->count(AudioEventKind::Spatial), 0) << "an unchanged position records nothing";
    mixer->setPosition(s, {0.f, 0.f, 6.f});  // 2 m away: half way from 1 m to 3 m
    // (3 - 2) / (3 - 1) = 0.5.
    EXPECT_NEAR(recording->voice(v)->params.gain, 0.5f, 1e-6f);
    EXPECT_EQ(recording->voice(v)->params.position, glm::vec3(0.f, 0.f, 6.f));
    EXPECT_EQ(recording->count(AudioEventKind::Spatial), 1);
}

TEST_F(AudioMixerTest, NothingPlaysWithoutAClip) {
    const SourceId s = mixer->createSource();
    // An id of 0 means that no voice was started. A null clip, a default-made clip and an unknown
    // source all end this way, and none of them leaves an event in the log.
    EXPECT_EQ(mixer->play(s, nullptr), 0u);
    EXPECT_EQ(mixer->playOneShot(s, std::make_shared<const AudioClip>()), 0u);
    EXPECT_EQ(mixer->play(SourceId{999}, clipOf("x", 1.f)), 0u) << "an unknown source";
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_TRUE(recording->events().empty());
}

TEST_F(AudioMixerTest, DestroyingASourceStopsItsVoices) {
    const SourceId s = mixer->createSource();
    const VoiceId v = mixer->play(s, clipOf("x", 3.f));
    mixer->destroySource(s);
    EXPECT_FALSE(mixer->hasSource(s));
    EXPECT_FALSE(mixer->isPlaying(s));
    // The backend still knows the voice after its source is gone, so it can be asked whether the
    // sound really stopped.
    EXPECT_FALSE(recording->voice(v)->sounding());
    EXPECT_EQ(mixer->totalVoices(), 0);
}

TEST_F(AudioMixerTest, SetTimeSeeksTheMainVoice) {
    const SourceId s = mixer->createSource();
    mixer->play(s, clipOf("x", 2.f));
    mixer->setTime(s, 1.5);
    EXPECT_NEAR(mixer->time(s), 1.5, 1e-9);
    // 1.5 s + 0.6 s passes the end of the 2 s clip. Without the seek the voice would still be at
    // 0.6 s.
    run(0.6);
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_EQ(recording->count(AudioEventKind::Seek), 1);
}

TEST_F(AudioMixerTest, APausedSourceHoldsEveryVoiceWhereItIsUntilUnpaused) {
    const SourceId s = mixer->createSource();
    mixer->play(s, clipOf("main", 1.f));
    mixer->playOneShot(s, clipOf("shot", 0.8f));
    run(0.5);
    EXPECT_TRUE(mixer->pause(s));
    EXPECT_FALSE(mixer->pause(s)) << "pausing twice changes nothing";
    // A held source does not count as playing, though its voices still exist. isPaused() is what
    // tells it apart from one that has run out.
    EXPECT_FALSE(mixer->isPlaying(s));
    EXPECT_TRUE(mixer->isPaused(s));
    EXPECT_EQ(recording->count(AudioEventKind::Pause), 2) << "the main voice and the one-shot";
    run(3.0);  // far beyond both clips' ends: nothing runs out while held
    EXPECT_NEAR(mixer->time(s), 0.5, 1e-9);
    EXPECT_EQ(mixer->voiceCount(s), 2);
    EXPECT_EQ(recording->count(AudioEventKind::Finish), 0);
    EXPECT_TRUE(mixer->unpause(s));
    EXPECT_FALSE(mixer->unpause(s));
    EXPECT_EQ(recording->count(AudioEventKind::Resume), 2);
    EXPECT_TRUE(mixer->isPlaying(s));
    run(0.35);  // the one-shot had 0.3 s left, the main voice 0.5 s
    EXPECT_EQ(mixer->voiceCount(s), 1);
    // 0.5 s before the pause and 0.35 s after it; the 3 s spent on hold are not counted.
    EXPECT_NEAR(mixer->time(s), 0.85, 1e-9);
}

TEST_F(AudioMixerTest, PausingIsEndedByPlayAndStopAndNeverHoldsASilentSource) {
    const SourceId s = mixer->createSource();
    // With no voice to hold, the pause is refused and not remembered, so a later play() is not
    // held by it.
    EXPECT_FALSE(mixer->pause(s)) << "nothing sounds";
    EXPECT_FALSE(mixer->isPaused(s));
    mixer->play(s, clipOf("a", 1.f));
    mixer->pause(s);
    // Starting a one-shot is enough to end the pause, not only play().
    mixer->playOneShot(s, clipOf("b", 1.f));
    EXPECT_FALSE(mixer->isPaused(s));
    EXPECT_TRUE(mixer->isPlaying(s));
    mixer->pause(s);
    // Stopping also has to drop the held state, or the play() below would start on a paused
    // source.
    mixer->stop(s);
    EXPECT_FALSE(mixer->isPaused(s));
    mixer->play(s, clipOf("a", 1.f));
    EXPECT_TRUE(mixer->isPlaying(s)) << "a stopped pause does not come back";
}

TEST_F(AudioMixerTest, ANewBackendKeepsAPausedVoicePaused) {
    const SourceId s = mixer->createSource();
    mixer->play(s, clipOf("music", 4.f));
    run(1.0);
    mixer->pause(s);
    auto next = std::make_unique<RecordingBackend>();
    RecordingBackend* second = next.get();
    mixer->replaceBackend(std::move(next));
    recording = second;
    ASSERT_EQ(second->starts("music").size(), 1u);
    // A paused voice is handed over as a start followed by a pause. With the start alone it would
    // begin to sound on the new backend.
    EXPECT_EQ(second->count(AudioEventKind::Pause), 1);
}

TEST(RecordingBackend, KeepsABoundedLogDroppingTheOldest) {
    // Room for three events. Five starts at times 0 to 4 push out those at 0 and 1, so two count
    // as dropped and 2, 3 and 4 remain.
    RecordingBackend rec(3);
    auto clip = std::make_shared<const AudioClip>(ClipGenerator::tone("t", 440.f, 1.f));
    for (int i = 0; i < 5; ++i) rec.start(static_cast<VoiceId>(i + 1), 1, clip, {}, 0.0, i);
    ASSERT_EQ(rec.events().size(), 3u);
    EXPECT_EQ(rec.dropped(), 2u);
    std::vector<double> times;
    for (const AudioEvent& e : rec.events()) times.push_back(e.time);
    EXPECT_EQ(times, (std::vector<double>{2.0, 3.0, 4.0})) << "oldest first, after going round";
    // The last start had i = 4 and so voice id 5; starts() must follow the order of time, not the
    // order in which the events are stored.
    EXPECT_EQ(rec.starts().back().voice, 5u);
}

TEST(RecordingBackend, ForgetsAVoiceThatEndedLongAgoWhenAnotherStartsAndKeepsTheRest) {
    RecordingBackend rec;
    auto clip = std::make_shared<const AudioClip>(ClipGenerator::tone("t", 440.f, 1.f));
    rec.start(1, 1, clip, {}, 0.0, 0.0);
    rec.start(2, 1, clip, {}, 0.0, 0.0);  // sounds on
    // The backend learns of an end only from this call. Voice 2 gets none, so it counts as
    // sounding long after its 1 s clip would have run out, and is kept.
    rec.finished(1, 1.0);
    rec.start(3, 1, clip, {}, 0.0, 5.0);
    ASSERT_NE(rec.voice(1), nullptr) << "ended 4 s before: still known";
    // Ended voices are dropped when another starts. This start comes exactly kForgetEndedAfter
    // after voice 1 ended, so the limit itself already counts as long ago: 1 s + 10 s gives the 11
    // s checked below.
    rec.start(4, 1, clip, {}, 0.0, 1.0 + RecordingBackend::kForgetEndedAfter);
    EXPECT_EQ(rec.voice(1), nullptr);
    ASSERT_NE(rec.voice(2), nullptr);
    EXPECT_TRUE(rec.voice(2)->sounding());
    ASSERT_NE(rec.voice(4), nullptr);
    EXPECT_EQ(rec.voice(4)->clip, "t");
    EXPECT_DOUBLE_EQ(rec.voice(4)->startedAt, 11.0);
    EXPECT_EQ(rec.soundingVoices(), (std::vector<VoiceId>{2, 3, 4}));
}

}  // namespace
}  // namespace nh

namespace nh {
namespace {

TEST_F(AudioMixerTest, ANewBackendTakesOverEveryVoiceWhereItWas) {
    const SourceId s = mixer->createSource({.volume = 0.5f, .loop = true});
    mixer->play(s, clipOf("music", 4.f));
    run(1.5);
    auto next = std::make_unique<RecordingBackend>();
    RecordingBackend* second = next.get();
    mixer->replaceBackend(std::move(next));
    recording = second;  // the first backend is gone
    const auto starts = second->starts("music");
    ASSERT_EQ(starts.size(), 1u);
    // The new backend gets the voice as a fresh start with an offset of 1.5 s into the 4 s clip,
    // so the music goes on instead of beginning again. Volume and looping have to come along with
    // it.
    EXPECT_NEAR(starts[0].offset, 1.5, 1e-6);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    EXPECT_TRUE(starts[0].loop);
}

}  // namespace
}  // namespace nh
