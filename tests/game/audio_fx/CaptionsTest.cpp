/*
 * Plays sounds around a listener at the origin and checks which captions appear, in what words and
 * for how long. A CaptionSound watches its object's source for one clip, adds the direction and
 * distance, and the text ends up on the CaptionLine, which stacks it on a few Text objects. Plays
 * are noticed when frames run, so tests step the world between playing a sound and reading the
 * line. The caption setting and the line's state are static, so the fixture resets them around
 * each test that uses it.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/audio_fx/CaptionLine.h"
#include "game/audio_fx/CaptionSound.h"
#include "game/audio_fx/StepSounds.h"
#include "game/core/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(CaptionSound, SaysWhereASoundIsFromTheListener) {
    const glm::vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
    struct Case {
        glm::vec3 offset;
        const char* words;
    } cases[] = {
        {{0.f, 0.f, 3.f}, "ahead, close"},       {{0.f, 0.f, -2.f}, "behind you, close"},
        {{-3.f, 1.f, 0.f}, "to your left, close"}, {{9.f, 0.f, 1.f}, "to your right, far off"},
        {{0.f, 5.f, -12.f}, "behind you, far off"},
    };
    // The larger of the forward and sideways parts picks the direction, so (9, 0, 1) is to the
    // right, not ahead. Height does not affect the words for direction. The last argument bounds
    // "close": (-3, 1, 0) is about 3.2 away and within 4, while 9 and 12 are far off.
    for (const Case& c : cases) EXPECT_EQ(CaptionSound::Where(c.offset, f, r, 4.f), c.words);
}

// The statics are reset on the way in as well as out, so a test does not depend on what ran before
// it. The door stands 2 to the left of a listener that looks along +z, hence "to your left, close"
// in the expected texts. The frame at the end lets the components start before a test plays
// anything.
struct CaptionWorld {
    nh::World world;
    nh::AudioSource* door = nullptr;
    CaptionLine* line = nullptr;
    CaptionWorld() {
        CaptionLine::ResetStatics();
        GameSettings::ResetStatics();
        world.createObject("Ear").addComponent<nh::AudioListener>();
        auto& ui = world.createObject("Captions");
        ui.addComponent<nh::Canvas>();
        line = &ui.addComponent<CaptionLine>();
        for (int i = 0; i < 3; ++i) {
            auto& text = world.createObject("Text " + std::to_string(i), &ui).addComponent<nh::Text>();
            line->lines.emplace_back(&text);
        }
        auto& d = world.createObject("Door");
        d.transform().setPosition({-2.f, 0.f, 0.f});
        door = &d.addComponent<nh::AudioSource>();
        door->playOnAwake = false;
        auto& cap = d.addComponent<CaptionSound>();
        cap.caption = "A door opens";
        cap.clip = world.system<nh::AudioSystem>().clip("door_open");
        world.runFrames(1);
    }
    ~CaptionWorld() {
        CaptionLine::ResetStatics();
        GameSettings::ResetStatics();
    }
};

TEST(CaptionLine, ShowsTheCaptionedClipOnlyWhileCaptionsAreOnAndThenClears) {
    CaptionWorld w;
    w.door->PlayOneShot(w.world.system<nh::AudioSystem>().clip("door_open"));
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "") << "captions start off";

    GameSettings::Captions = 1.f;
    // The source is watched for a particular clip, so a different clip played on it, even with
    // captions on, leaves the line empty.
    w.door->PlayOneShot(w.world.system<nh::AudioSystem>().clip("door_close"));
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "") << "another clip of the same source is not captioned";
    w.door->PlayOneShot(w.world.system<nh::AudioSystem>().clip("door_open"));
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "[A door opens, to your left, close]");
    // Lines fill from the last index upwards, so a lone caption uses lines[2] and leaves the
    // others inactive.
    EXPECT_TRUE(w.line->lines[2]->object().activeSelf()) << "the newest caption is on the bottom line";
    EXPECT_FALSE(w.line->lines[1]->object().activeSelf());
    w.world.runFor(4.0);
    EXPECT_EQ(w.line->Shown(), "");
    EXPECT_FALSE(w.line->lines[2]->object().activeSelf());
}

TEST(CaptionLine, StacksUpToThreeCaptionsNewestAtTheBottomEachFadingAfterItsOwnTime) {
    CaptionWorld w;
    GameSettings::Captions = 1.f;
    // Reads the stack from top to bottom, with "-" for a line whose object is inactive.
    auto texts = [&w] {
        std::vector<std::string> out;
        for (auto& t : w.line->lines) out.push_back(t->object().activeSelf() ? t->text() : "-");
        return out;
    };
    using L = std::vector<std::string>;
    EXPECT_TRUE(CaptionLine::Show("A door opens, ahead, close", "A door opens"));
    w.world.runFor(1.0);
    EXPECT_TRUE(CaptionLine::Show("Jollock laughs, behind you, far off", "Jollock laughs"));
    // The second argument identifies the sound. The place in the text differs from the first call,
    // yet the call is refused because the key matches a line still showing.
    EXPECT_FALSE(CaptionLine::Show("A door opens, to your left, close", "A door opens"))
        << "the same sound is not captioned again while its line shows";
    EXPECT_EQ(texts(), (L{"-", "[A door opens, ahead, close]", "[Jollock laughs, behind you, far off]"}));

    // The door's line fades over its last half second while the laugh's stays whole.
    w.world.runFor(2.25);
    // The door's caption is 3.25 s old here. It lasts about 3.5 s and fades over the last 0.5, so
    // its alpha is near (3.5 - 3.25) / 0.5 = 0.5. The laugh came a second later and is not fading
    // yet.
    EXPECT_NEAR(w.line->lines[1]->color.a, 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(w.line->lines[2]->color.a, 1.f);
    w.world.runFor(0.5);
    EXPECT_EQ(texts(), (L{"-", "-", "[Jollock laughs, behind you, far off]"})) << "the door's time is up";
    EXPECT_TRUE(CaptionLine::Show("A door opens, ahead, close", "A door opens")) << "its line is gone: shown again";
    EXPECT_FLOAT_EQ(w.line->lines[2]->color.a, 1.f) << "a new caption on a faded line is whole";

    // A fourth caption pushes the oldest out.
    EXPECT_TRUE(CaptionLine::Show("The projector whirrs"));
    EXPECT_TRUE(CaptionLine::Show("The tape recorder plays"));
    EXPECT_EQ(texts(), (L{"[A door opens, ahead, close]", "[The projector whirrs]", "[The tape recorder plays]"}));
    EXPECT_EQ(w.line->Shown(), "[The tape recorder plays]");
}

TEST(CaptionSound, CaptionsALoopWhileItPlaysWithinHearingAndNotOnceItStops) {
    CaptionWorld w;
    GameSettings::Captions = 1.f;
    auto& girl = w.world.createObject("Sobbing");
    // At 20 the source is beyond its hearing distance of 7, although the loop is already playing.
    // Moving it to 5 brings it within hearing, and since no new play starts, the caption has to
    // come from the loop's state.
    girl.transform().setPosition({0.f, 0.f, 20.f});
    auto& src = girl.addComponent<nh::AudioSource>();
    src.clip = w.world.system<nh::AudioSystem>().clip("crying");
    src.loop = true;
    src.Play();
    auto& cap = girl.addComponent<CaptionSound>();
    cap.caption = "A girl is crying";
    cap.clip = src.clip;
    cap.hearingDistance = 7.f;
    cap.repeatSeconds = 10.f;
    w.world.runFor(1.0);
    EXPECT_EQ(w.line->Shown(), "") << "too far to hear";

    girl.transform().setPosition({0.f, 0.f, 5.f});
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "[A girl is crying, ahead, far off]") << "started before the listener came near";
    // The first caption came at about 1 s. Five seconds on, its line has expired but the 10 s
    // repeat time has not. Six more seconds make 11 since that caption, so a second one is on
    // screen.
    w.world.runFor(5.0);
    EXPECT_EQ(w.line->Shown(), "") << "not again before its repeat time";
    w.world.runFor(6.0);
    EXPECT_EQ(w.line->Shown(), "[A girl is crying, ahead, far off]") << "still crying: captioned again";

    w.world.runFor(4.0);
    src.Stop();  // her soul is released
    w.world.runFor(12.0);
    EXPECT_EQ(w.line->Shown(), "");
}

// The caption follows the object's first source: a source that takes the place of
// a destroyed one is captioned, and a second source is not while the first is there.
TEST(CaptionSound, CaptionsTheSourceThatTakesTheDestroyedOnesPlace) {
    CaptionWorld w;
    GameSettings::Captions = 1.f;
    const nh::ClipRef open = w.world.system<nh::AudioSystem>().clip("door_open");
    // Shares the door's object, so once it is captioned it gets the same place words as the first
    // source.
    nh::AudioSource& second = w.door->object().addComponent<nh::AudioSource>();
    second.playOnAwake = false;
    w.world.runFrames(1);
    second.PlayOneShot(open);
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "") << "the second source is not the one captioned";

    // Destroys the component only, not its object, so second stays valid while w.door must not be
    // used again. The frame that follows lets the removal take effect before the next play.
    w.world.destroy(*w.door);
    w.world.runFrames(1);
    second.PlayOneShot(open);
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "[A door opens, to your left, close]");
}

TEST(StepSounds, StepWhileWalkingAndTheirCaptionComesOnceInItsRepeatTime) {
    CaptionWorld w;
    GameSettings::Captions = 1.f;
    auto& clown = w.world.createObject("Clown");
    auto& src = clown.addComponent<nh::AudioSource>();
    src.playOnAwake = false;
    auto& steps = clown.addComponent<StepSounds>();
    steps.clip = w.world.system<nh::AudioSystem>().clip("step");
    auto& cap = clown.addComponent<CaptionSound>();
    cap.caption = "Jollock's footsteps";
    cap.clip = steps.clip;
    cap.repeatSeconds = 6.f;
    // A second of standing still comes first, to show that steps come from movement and not from
    // the component merely being active.
    w.world.runFor(1.0);
    EXPECT_EQ(src.playCount(), 0) << "standing still makes no steps";

    int captions = 0;
    std::string last;
    for (int f = 0; f < 180; ++f) {  // 3 s walking behind the listener at 1.5 m/s
        // 0.025 per frame at 60 frames a second is 1.5 m/s, taking the clown from 3 to about 7.5
        // behind the listener.
        clown.transform().setPosition({0.f, 0.f, -3.f - 0.025f * static_cast<float>(f)});
        w.world.runFrames(1);
        // Counts a caption when the shown text changes to something non-empty, so a line that
        // stays up for many frames counts once.
        if (w.line->Shown() != last && !w.line->Shown().empty()) ++captions;
        last = w.line->Shown();
    }
    EXPECT_GE(src.playCount(), 5);
    EXPECT_EQ(captions, 1);
    // The place is worded when the caption appears and not updated, so it still says "close" at
    // the end of the walk. The line outlasts the 3 s walk, and the 6 s repeat time keeps a second
    // one away.
    EXPECT_EQ(last, "[Jollock's footsteps, behind you, close]");
}

}  // namespace
}  // namespace game
