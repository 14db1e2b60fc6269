/*
 * Checks the OpenAL backend with and without something to play on, mainly through an AudioMixer
 * that owns it. The loopback tests render the sound into memory and compare the levels of left and
 * right. Two clocks run there: render() moves OpenAL's sound forward and advance() moves the
 * engine's, so a test that needs both must drive both. Where the library lacks loopback or
 * effects, the tests concerned are skipped.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/audio/OpenALBackend.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nh {
namespace {

// A level sine at amplitude 0.5 with no fade, so stretches from anywhere in it are equally loud.
ClipRef toneClip(float seconds) {
    return std::make_shared<const AudioClip>(
        ClipGenerator::tone("t", 440.f, seconds, Wave::Sine, 0.5f, Envelope{0.f, 0.f, 1.f, 0.f}));
}

struct Level {
    double left = 0, right = 0;
};

// Renders the next frames and gives the root mean square of each channel; the samples are
// interleaved, left at 2i and right at 2i + 1. Rendering moves the sound on, so calls whose result
// is dropped serve to let a change settle. frames must be above 0, as it is divided by.
Level rms(OpenALBackend& al, int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(al.render(buf));
    Level l;
    for (int i = 0; i < frames; ++i) {
        l.left += buf[2 * i] * buf[2 * i];
        l.right += buf[2 * i + 1] * buf[2 * i + 1];
    }
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
}

// Tests run with ALSOFT_DRIVERS=null: the default device is OpenAL Soft's null
// output, or there is none at all; either way the game must go on.
TEST(OpenALBackend, PlaysOnTheDefaultDeviceOrSilentlyWithoutOne) {
    LogCapture cap;
    // 30 steps of 1/60 s are 0.5 s, past the end of both clips.
    EXPECT_NO_THROW({
        AudioMixer mixer(std::make_unique<OpenALBackend>());
        const SourceId s = mixer.createSource({.spatialBlend = 1.f});
        mixer.setListener({.position = {1.f, 0.f, 0.f}});
        mixer.play(s, toneClip(0.2f));
        mixer.playOneShot(s, toneClip(0.1f), 0.2f);
        for (int i = 0; i < 30; ++i) mixer.advance(1.0 / 60.0);
        EXPECT_FALSE(mixer.isPlaying(s)) << "the engine clock decides, device or not";
        mixer.play(s, toneClip(1.f));
        mixer.stop(s);
    });
    // None if an output opened, one if nothing did.
    EXPECT_LE(cap.count("Audio: no sound device could be opened; the game goes on without sound"), 1);
}

TEST(OpenALBackend, WithoutADeviceWarnsOnceAndStaysSilent) {
    LogCapture cap;
    OpenALBackend::Options o;
    // A name that matches no device forces the silent path even on machines that have one.
    o.deviceName = "no such sound device";
    AudioMixer mixer(std::make_unique<OpenALBackend>(o));
    EXPECT_TRUE(mixer.backend().silent());
    const SourceId s = mixer.createSource();
    mixer.play(s, toneClip(0.5f));
    mixer.setVolume(s, 0.3f);
    // 0.25 s is inside the 0.5 s clip and 0.55 s is past it: the mixer goes on timing voices that
    // nobody can hear.
    mixer.advance(0.25);
    EXPECT_TRUE(mixer.isPlaying(s));
    mixer.advance(0.3);
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_EQ(cap.count("Audio: no sound device could be opened; the game goes on without sound"), 1);
    EXPECT_EQ(cap.lines().size(), 1u);
}

struct LoopbackTest : ::testing::Test {
    void SetUp() override {
        OpenALBackend::Options o;
        o.loopback = true;
        auto b = std::make_unique<OpenALBackend>(o);
        // The mixer takes over ownership below; this plain pointer is valid as long as the mixer
        // keeps the backend.
        al = b.get();
        // Skipping in SetUp keeps the test body from running, so mixer is not used while it is
        // null.
        if (al->silent()) GTEST_SKIP() << "OpenAL Soft without loopback rendering";
        mixer = std::make_unique<AudioMixer>(std::move(b));
    }
    OpenALBackend* al = nullptr;
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(LoopbackTest, RendersAPlayingToneAndSilenceAfterStop) {
    const SourceId s = mixer->createSource();
    rms(*al, 512);
    mixer->play(s, toneClip(2.f));
    // 4410 frames are a tenth of a second, 44 cycles of the tone, enough for a steady level.
    const Level on = rms(*al, 4410);
    EXPECT_GT(on.left + on.right, 0.1);
    mixer->setVolume(s, 0.5f);
    rms(*al, 2048);  // let the gain change settle
    const Level half = rms(*al, 4410);
    // The root mean square grows in step with the gain, so half the volume gives a ratio of 0.5.
    EXPECT_NEAR((half.left + half.right) / (on.left + on.right), 0.5, 0.1);
    mixer->stop(s);
    rms(*al, 2048);
    const Level off = rms(*al, 4410);
    EXPECT_LT(off.left + off.right, 1e-4);
    EXPECT_EQ(al->sourcesInUse(), 0);
}

TEST_F(LoopbackTest, APausedVoiceIsSilentAndGoesOnWhenUnpaused) {
    const SourceId s = mixer->createSource();
    mixer->play(s, toneClip(2.f));
    rms(*al, 512);
    mixer->pause(s);
    // Renders away what is left of the tone around the change, so held measures the pause alone.
    rms(*al, 512);
    const Level held = rms(*al, 4410);
    EXPECT_LT(held.left + held.right, 1e-4);
    EXPECT_EQ(al->sourcesInUse(), 1) << "the voice is kept, not given back";
    mixer->unpause(s);
    rms(*al, 512);
    const Level again = rms(*al, 4410);
    EXPECT_GT(again.left + again.right, 0.1);
}

TEST_F(LoopbackTest, PansA3DSourceToTheSideItIsOn) {
    // The listener looks along +z with y up, so +x is on its right.
    mixer->setListener({.position = {0.f, 0.f, 0.f}, .forward = {0.f, 0.f, 1.f}, .up = {0.f, 1.f, 0.f}});
    // At 3 m the source is nearer than minDistance, so distance takes nothing off and the two
    // sides differ by direction alone. OpenAL's own axes are right-handed and would put +x on this
    // listener's left, so the test also guards the backend's conversion.
    const SourceId s = mixer->createSource({.spatialBlend = 1.f, .minDistance = 5.f, .maxDistance = 10.f});
    mixer->setPosition(s, {3.f, 0.f, 0.f});
    mixer->play(s, toneClip(2.f));
    rms(*al, 1024);
    const Level right = rms(*al, 4410);
    EXPECT_GT(right.right, 2.0 * right.left);
    mixer->setPosition(s, {-3.f, 0.f, 0.f});
    rms(*al, 2048);
    const Level left = rms(*al, 4410);
    EXPECT_GT(left.left, 2.0 * left.right);
}

TEST_F(LoopbackTest, AFinishedVoiceGivesItsSourceBackToThePool) {
    const SourceId s = mixer->createSource();
    mixer->playOneShot(s, toneClip(0.05f));
    mixer->playOneShot(s, toneClip(0.05f));
    EXPECT_EQ(al->sourcesInUse(), 2);
    rms(*al, 4410);  // OpenAL plays them out
    // Both clocks have to pass the 50 ms clips: OpenAL's did by rendering above, the engine's does
    // here.
    mixer->advance(0.1);
    EXPECT_EQ(al->sourcesInUse(), 0);
}

// A short click in a hall rings on after it ends; in a dry room, or for a 2D
// sound (music, the interface), it stops with the click.
TEST_F(LoopbackTest, APlacedSoundRingsOnInTheRoomsReverbAndA2DSoundStaysDry) {
    if (!al->hasReverb()) GTEST_SKIP() << "this OpenAL Soft has no effects extension";
    // Plays one click and returns the loudness left after it. advance(0.06) ends the 0.05 s voice
    // on the engine clock, so what is still heard comes from the room. The reverb is set and
    // rendered for a while before the click, so the click meets the new room from its start.
    auto tailAfterClick = [&](const char* preset, float blend) {
        mixer->setReverb(*ReverbSettings::preset(preset));
        const SourceId s = mixer->createSource({.spatialBlend = blend});
        mixer->setPosition(s, {0.f, 0.f, 2.f});
        rms(*al, 2048);
        mixer->playOneShot(s, toneClip(0.05f));
        rms(*al, 2205);  // the click and 5 ms after it
        mixer->advance(0.06);
        const Level tail = rms(*al, 4410);  // the next 100 ms
        mixer->destroySource(s);
        rms(*al, 44100);  // let the hall fall silent before the next case
        return tail.left + tail.right;
    };
    // Measured first, as the two dry cases are judged against it: less than a twentieth of its
    // tail.
    const double hall = tailAfterClick("hall", 1.f);
    EXPECT_GT(hall, 1e-3);
    EXPECT_LT(tailAfterClick("none", 1.f), hall / 20.0);
    EXPECT_LT(tailAfterClick("hall", 0.f), hall / 20.0);
}

TEST(OpenALBackend, ReverbWithoutADeviceIsAcceptedSilently) {
    LogCapture cap;
    OpenALBackend::Options o;
    o.deviceName = "no such sound device";
    // Used without a mixer, to call setReverb directly on a backend that has no effects to set.
    OpenALBackend al(o);
    EXPECT_FALSE(al.hasReverb());
    al.setReverb(*ReverbSettings::preset("hall"), 0.0);
    for (const LogLine& l : cap.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace nh
