/*
 * Drives sources, listeners and reverb zones through a World stepped by hand and reads the result
 * from a RecordingBackend, the mixer or the components themselves. A play shows up in the recorder
 * as soon as it is called, while moved transforms and changed fields are checked after a stepFrame
 * has carried them over. Time passes through stepFrame and runFor, so clip lengths are counted on
 * the engine clock. Two tests swap the recorder for an OpenALBackend, after which the recorder can
 * no longer be asked.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace nh {
namespace {

// A world with one scene, stepped at 60 frames a second.
struct AudioWorld : ::testing::Test {
    AudioWorld() { world.createScene("Test"); }
    AudioSystem& audio() { return world.system<AudioSystem>(); }
    // recording() is null once another backend has been installed, so call this only while the
    // recorder is still in place.
    RecordingBackend& rec() { return *audio().recording(); }
    // At 1000 mono samples a second the sample count is the length in milliseconds: 0.5 s gives
    // 500 samples.
    ClipRef clipOf(float seconds) {
        return std::make_shared<const AudioClip>(
            "c", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.25f));
    }
    // Turns playOnAwake off, so a test decides itself when the clip starts. The default name is
    // the one the disabled-source warning is matched against.
    AudioSource& source(const char* name = "Door") {
        AudioSource& s = world.createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    World world;
};

using AudioSourceTest = AudioWorld;

// At 60 frames a second 0.45 s is 27 frames, inside the 0.5 s clip; six more frames reach 0.55 s,
// past its end. time() then falls back to 0 instead of staying at the clip's length.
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

// With the time scale at 0 game time stands still, so the 0.5 s clip can end within 0.6 s only if
// the source is timed on the unscaled clock.
TEST_F(AudioSourceTest, SoundGoesOnWhileTheGameIsPaused) {
    AudioSource& s = source();
    s.clip = clipOf(0.5f);
    s.Play();
    world.time().setTimeScale(0.f);
    world.runFor(0.6);
    EXPECT_FALSE(s.isPlaying()) << "clips are timed on real time, not game time";
}

// The shots last from 0 to 1 s, from 0.25 to 1.25 s and from 0.5 to 0.7 s, so all three sound at
// 0.5 s and none cuts another off. isPlaying stays true until the last has ended, though the
// source has no clip of its own.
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
    // The shot's own scale multiplies the source's volume: 0.5 * 0.2 = 0.1.
    EXPECT_FLOAT_EQ(starts[1].gain, 0.1f);
    EXPECT_NEAR(starts[2].time - starts[0].time, 0.5, 1e-6);
    world.runFor(0.6);  // 1.1 s: only the second one-shot still sounds
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio().mixer().voiceCount(s.sourceId()), 1);
    // Now at 1.3 s, past the second shot's end at 1.25 s.
    world.runFor(0.2);
    EXPECT_FALSE(s.isPlaying());
}

// Tries three ways of taking a source out of use against a looping clip and a one-shot at once.
// Both clips are 5 s long, so silence after two frames can come only from the act itself.
TEST_F(AudioSourceTest, DisablingASourceStopsEverythingItPlays) {
    struct Case { const char* how; void (*act)(World&, AudioSource&); } cases[] = {
        {"disabled", [](World&, AudioSource& s) { s.setEnabled(false); }},
        {"object deactivated", [](World&, AudioSource& s) { s.object().setActive(false); }},
        {"destroyed", [](World& w, AudioSource& s) { w.destroy(s.object()); }},
    };
    for (const Case& c : cases) {
        AudioSource& s = source();
        // Tells after the act whether the object still exists: the destroyed one is gone by then,
        // the other two are removed at the end of the pass.
        Ref<SceneObject> obj(s.object());
        s.clip = clipOf(5.f);
        s.loop = true;
        s.Play();
        s.PlayOneShot(clipOf(5.f));
        world.stepFrame();
        ASSERT_TRUE(s.isPlaying()) << c.how;
        c.act(world, s);
        world.stepFrame();  // destruction is done at the end of the frame
        // Asks the recorder and the mixer, not s, which dangles once its object has been
        // destroyed.
        EXPECT_TRUE(rec().soundingVoices().empty()) << c.how;
        EXPECT_EQ(audio().mixer().totalVoices(), 0) << c.how;
        if (obj) world.destroy(*obj);
        world.stepFrame();
    }
}

// Each refused call logs its own warning, so Play and PlayOneShot together give two.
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
    // Deactivated before the component is added, so the clip can be set before the source is first
    // enabled.
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = clipOf(5.f);
    EXPECT_TRUE(rec().starts().empty()) << "an inactive object plays nothing";
    // playOnAwake was left at its default, which starts the clip on activation; switching the
    // object off and on starts it a second time.
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(rec().starts().size(), 2u);
    // source() has turned playOnAwake off, so a clip and an enabled object are not enough to start
    // it.
    AudioSource& quiet = source("Quiet");
    quiet.clip = clipOf(1.f);
    world.stepFrame();
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, FieldChangesReachWhatIsPlayingWithinTheFrame) {
    AudioSource& s = source();
    s.clip = clipOf(5.f);
    s.Play();
    // Set after Play, so the voice started with the old values and the step has to bring it the
    // new ones.
    s.volume = 0.25f;
    s.pitch = 2.f;
    world.stepFrame();
    const VoiceId v = rec().soundingVoices().at(0);
    EXPECT_FLOAT_EQ(rec().voice(v)->params.gain, 0.25f);
    EXPECT_FLOAT_EQ(rec().voice(v)->params.pitch, 2.f);
    // The frame already stepped counts too, so the playhead is past the end and not just on it.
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
    // The camera has not been moved from the origin, 10 m away and beyond maxDistance. No frame
    // has been stepped since Play, so the distance already counts in the starting gain.
    EXPECT_FLOAT_EQ(audio().mixer().currentGain(s.sourceId()), 0.f) << "out of reach";
    camera.transform().setPosition({0.f, 0.f, 8.25f});  // 1.75 m away
    world.stepFrame();
    // Between the two distances the gain falls in a straight line: (2.5 - 1.75) / (2.5 - 1) = 0.5,
    // times the volume of 0.5.
    EXPECT_NEAR(audio().mixer().currentGain(s.sourceId()), 0.25f, 1e-5f);
    EXPECT_EQ(rec().listener().position, glm::vec3(0.f, 0.f, 8.25f));
    s.transform().setPosition({0.f, 0.f, 9.f});
    world.stepFrame();
    // 0.75 m is nearer than minDistance, where the source sounds at its full volume.
    EXPECT_NEAR(audio().mixer().currentGain(s.sourceId()), 0.5f, 1e-5f);
}

// The last listener to be enabled is the one heard through, and when it goes the one enabled
// before it takes over again without being touched.
TEST_F(AudioSourceTest, TheMostRecentlyEnabledListenerHears) {
    SceneObject& player = world.createObject("PlayerCamera");
    player.transform().setPosition({1.f, 0.f, 0.f});
    player.addComponent<AudioListener>();
    SceneObject& hide = world.createObject("HideCamera");
    hide.transform().setPosition({5.f, 0.f, 0.f});
    // Inactive before it gets its listener, so adding the component does not yet make it the
    // hearing one.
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
    EXPECT_NO_THROW(audio().useDevice(std::make_unique<OpenALBackend>()));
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
    // Compares the pointers: the audio system hands out the shared generator's cached clip, not an
    // equal copy. The recorder then knows it by its name without the scheme.
    EXPECT_EQ(step, ClipGenerator::standard().clip("footstep_1"));
    AudioSource& s = source("Player");
    s.PlayOneShot(step);
    ASSERT_EQ(rec().starts("footstep_1").size(), 1u);
}

}  // namespace
}  // namespace nh

namespace nh {
namespace {

// The player's ears walk past a clown's steps: where the sound comes from, how
// loud, and how fast each moves reach the backend every frame.
TEST_F(AudioSourceTest, PositionsGainsAndVelocitiesFollowTheObjectsEachFrame) {
    SceneObject& camera = world.createObject("Camera");
    camera.addComponent<AudioListener>();
    AudioSource& steps = source("Clown");
    steps.spatialBlend = 1.f;
    // With a rolloff set the gain follows 1 / (1 + rolloff * (d - minDistance)) in place of the
    // straight line.
    steps.rolloff = 1.5f;
    steps.maxDistance = 16.f;
    steps.clip = clipOf(30.f);
    steps.loop = true;
    steps.transform().setPosition({0.f, 0.f, 5.f});
    steps.Play();
    world.stepFrame();
    const VoiceId v = rec().soundingVoices().back();
    // 1 / (1 + 1.5 * (5 - 1)) = 1/7, with minDistance left at its default of 1.
    EXPECT_NEAR(rec().voice(v)->params.gain, 1.f / 7.f, 1e-5f) << "5 m away";

    const float dt = 1.f / 60.f;
    // Velocity is worked out from the change of position over one frame: 0.03 m in 1/60 s is 1.8
    // m/s. The positions are computed from i rather than added up, so rounding errors do not pile
    // up.
    for (int i = 1; i <= 30; ++i) {  // he walks towards the ears at 1.8 m/s, the ears sidestep at 1 m/s
        steps.transform().setPosition({0.f, 0.f, 5.f - 1.8f * dt * static_cast<float>(i)});
        camera.transform().setPosition({1.f * dt * static_cast<float>(i), 0.f, 0.f});
        world.stepFrame();
    }
    const RecordedVoice& heard = *rec().voice(v);
    EXPECT_NEAR(heard.params.position.z, 4.1f, 1e-4f);
    EXPECT_NEAR(heard.params.velocity.z, -1.8f, 1e-3f);
    EXPECT_NEAR(rec().listener().velocity.x, 1.f, 1e-3f);
    // The source is now at z = 4.1 and the ears at x = 0.5, so d is about 4.13 and the gain about
    // 0.176.
    const float d = glm::length(heard.params.position - rec().listener().position);
    EXPECT_NEAR(heard.params.gain, 1.f / (1.f + 1.5f * (d - 1.f)), 1e-5f);

    world.stepFrame();  // both stand still
    EXPECT_EQ(rec().voice(v)->params.velocity, glm::vec3(0.f));
    EXPECT_EQ(rec().listener().velocity, glm::vec3(0.f));
    // 100 m in one frame would be 6000 m/s. So large a step is taken as a new place, and the
    // velocity is reported as zero. The ears are 99.5 m off, beyond the maxDistance of 16, which
    // cuts the gain to exactly 0 where the curve alone would leave a little.
    steps.transform().setPosition({100.f, 0.f, 0.f});  // a jump, not a run
    world.stepFrame();
    EXPECT_EQ(rec().voice(v)->params.velocity, glm::vec3(0.f));
    EXPECT_EQ(rec().voice(v)->params.gain, 0.f) << "beyond its reach";
}

// Counted as motion, the change of 3 m in one frame would be 180 m/s. The velocity has to start
// again from zero when another listener takes over.
TEST_F(AudioSourceTest, SwitchingToAnotherCameraIsNoMotionOfTheEars) {
    SceneObject& player = world.createObject("PlayerCamera");
    player.addComponent<AudioListener>();
    SceneObject& hide = world.createObject("HideCamera");
    hide.transform().setPosition({3.f, 0.f, 0.f});
    hide.setActive(false);
    hide.addComponent<AudioListener>();
    world.stepFrame();
    hide.setActive(true);
    world.stepFrame();
    EXPECT_EQ(rec().listener().position.x, 3.f);
    EXPECT_EQ(rec().listener().velocity, glm::vec3(0.f));
}

// Rooms of a house: a hall, a bedroom in it (overlapping at the door) and a
// wardrobe in the bedroom; the garden around everything.
struct ReverbZones : AudioWorld {
    // center and size are in the object's own space, size being the full extent: a hall 16 wide
    // around 0 reaches from -8 to 8.
    ReverbZone& zone(const char* name, const char* preset, glm::vec3 center, glm::vec3 size) {
        ReverbZone& z = world.createObject(name).addComponent<ReverbZone>();
        z.preset = preset;
        z.center = center;
        z.size = size;
        return z;
    }
    // The reverb is chosen while the frame is stepped, from where the listener is then, so the
    // move comes before the step. The test must have put a listener on ears.
    std::string heardAt(glm::vec3 ear) {
        ears->transform().setPosition(ear);
        world.stepFrame();
        return audio().reverb().name;
    }
    // The base class has already built the world and its scene when this initializer runs. The
    // listener is left to the tests.
    SceneObject* ears = &world.createObject("Camera");
};

// By volume the zones are 200000, 144, 108 and 2.24 cubic metres; where several hold the ear, the
// one with the least wins.
TEST_F(ReverbZones, TheSmallestZoneHoldingTheListenerChoosesTheReverb) {
    ears->addComponent<AudioListener>();
    zone("Garden", "outside", {0.f, 0.f, 0.f}, {100.f, 20.f, 100.f});
    zone("Hall", "hall", {0.f, 1.5f, 0.f}, {16.f, 3.f, 3.f});
    zone("Bedroom", "soft", {-4.f, 1.5f, 3.75f}, {8.f, 3.f, 4.5f});
    ReverbZone& wardrobe = zone("Wardrobe", "closet", {0.f, 1.1f, 0.f}, {1.4f, 2.f, 0.8f});
    wardrobe.transform().setPosition({-4.5f, 0.f, 5.45f});
    // The quarter turn about y lays the 1.4 m width along z and the 0.8 m depth along x, so the
    // wardrobe reaches 0.7 m in z and 0.4 m in x from its middle.
    wardrobe.transform().setRotation(glm::quat(glm::vec3(0.f, glm::radians(90.f), 0.f)));

    // The doorway ear at z = 1.5 lies on the bedroom's near face (3.75 - 2.25), so a zone's faces
    // belong to it. The garden is 20 high around 0, which puts the ear at y = 30 above it.
    struct Case { glm::vec3 ear; const char* reverb; } cases[] = {
        {{0.f, 1.7f, 0.f}, "hall"},
        {{-4.f, 1.7f, 3.f}, "soft"},
        {{-4.f, 1.7f, 1.5f}, "soft"},       // in the doorway both hold it: the bedroom is the smaller
        {{-4.5f, 1.5f, 5.45f}, "closet"},
        {{-4.5f, 1.5f, 6.f}, "closet"},     // the wardrobe is turned: 0.55 m along its width
        {{-3.7f, 1.5f, 5.45f}, "soft"},     // ... and 0.8 m is beyond its depth
        {{0.f, 1.7f, -10.f}, "outside"},
        {{0.f, 30.f, 0.f}, "room"},         // in no zone: the default
    };
    for (const Case& c : cases) EXPECT_EQ(heardAt(c.ear), c.reverb) << c.ear.x << ", " << c.ear.y << ", " << c.ear.z;
    EXPECT_EQ(rec().reverb().name, "room") << "the backend hears the same";

    heardAt({-4.5f, 1.5f, 5.45f});
    wardrobe.setEnabled(false);
    EXPECT_EQ(heardAt({-4.5f, 1.5f, 5.45f}), "soft") << "a disabled zone no longer counts";
    // Replaces what is heard outside all zones; the next step picks it up.
    audio().setDefaultReverb(*ReverbSettings::preset("none"));
    EXPECT_EQ(heardAt({0.f, 30.f, 0.f}), "none");
}

TEST_F(ReverbZones, AnUnknownPresetWarnsOnceAndSoundsAsARoom) {
    LogCapture cap;
    ears->addComponent<AudioListener>();
    zone("Cellar", "cave", {0.f, 0.f, 0.f}, {10.f, 10.f, 10.f});
    // With a dry default, the expected "room" can come only from the fallback for the unknown
    // preset.
    audio().setDefaultReverb(*ReverbSettings::preset("none"));
    EXPECT_EQ(heardAt({0.f, 0.f, 0.f}), "room");
    // A second frame in the same zone must not log the warning again.
    heardAt({1.f, 0.f, 0.f});
    EXPECT_EQ(cap.count("Audio: reverb zone 'Cellar' names no preset 'cave'; it sounds as a furnished room"), 1);
}

// On the test machines OpenAL Soft has only its null output (or no device at all):
// placed, moving sources and a change of room must go through without an error.
TEST_F(ReverbZones, OpenALWithoutASoundCardLogsNoErrorForRoomsAndMovingSources) {
    LogCapture cap;
    ears->addComponent<AudioListener>();
    zone("Hall", "hall", {0.f, 0.f, 0.f}, {16.f, 3.f, 3.f});
    audio().useDevice(std::make_unique<OpenALBackend>());
    AudioSource& steps = source("Clown");
    steps.spatialBlend = 1.f;
    steps.rolloff = 1.5f;
    steps.clip = clipOf(0.2f);
    steps.loop = true;
    steps.Play();
    // 60 frames are 1 s, five rounds of the 0.2 s clip, so looping, motion (0.03 m a frame, 1.8
    // m/s) and the change of room at frame 30 all meet on the same source.
    for (int i = 0; i < 60; ++i) {
        steps.transform().setPosition({0.03f * static_cast<float>(i), 0.f, 2.f});
        heardAt({0.f, 0.f, i < 30 ? 0.f : 10.f});  // out of the hall half-way
    }
    EXPECT_EQ(audio().reverb().name, "room");
    int warnings = 0;
    for (const LogLine& l : cap.lines()) {
        EXPECT_NE(l.level, LogLevel::Error) << l.text;
        warnings += l.level == LogLevel::Warning;
    }
    EXPECT_LE(warnings, 1) << "at most the one warning that there is no device";
}

// The limits are those of OpenAL's standard reverb effect, which rejects a value outside them. A
// dry preset is not measured against them.
TEST(ReverbSettings, EveryPresetIsWithinWhatAReverbAccepts) {
    ASSERT_GE(ReverbSettings::presetNames().size(), 5u);
    for (const std::string& name : ReverbSettings::presetNames()) {
        const ReverbSettings& r = *ReverbSettings::preset(name);
        EXPECT_EQ(r.name, name);
        if (r.dry()) continue;
        EXPECT_TRUE(r.decayTime >= 0.1f && r.decayTime <= 20.f) << name;
        EXPECT_TRUE(r.gain >= 0.f && r.gain <= 1.f && r.gainHF >= 0.f && r.gainHF <= 1.f) << name;
        EXPECT_TRUE(r.density >= 0.f && r.density <= 1.f && r.diffusion >= 0.f && r.diffusion <= 1.f) << name;
        EXPECT_TRUE(r.reflectionsDelay <= 0.3f && r.lateDelay <= 0.1f) << name;
    }
    // An unknown name gives null, so a result has to be checked before it is dereferenced unless
    // the name is known to exist.
    EXPECT_EQ(ReverbSettings::preset("cave"), nullptr);
}

}  // namespace
}  // namespace nh
