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
    for (const Case& c : cases) EXPECT_EQ(CaptionSound::Where(c.offset, f, r, 4.f), c.words);
}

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
        auto& text = world.createObject("Text", &ui).addComponent<nh::Text>();
        line = &ui.addComponent<CaptionLine>();
        line->text = nh::Ref<nh::Text>(&text);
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
    w.door->PlayOneShot(w.world.system<nh::AudioSystem>().clip("door_close"));
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "") << "another clip of the same source is not captioned";
    w.door->PlayOneShot(w.world.system<nh::AudioSystem>().clip("door_open"));
    w.world.runFrames(1);
    EXPECT_EQ(w.line->Shown(), "[A door opens, to your left, close]");
    EXPECT_TRUE(w.line->text->object().activeSelf());
    w.world.runFor(4.0);
    EXPECT_EQ(w.line->Shown(), "");
    EXPECT_FALSE(w.line->text->object().activeSelf());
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
    w.world.runFor(1.0);
    EXPECT_EQ(src.playCount(), 0) << "standing still makes no steps";

    int captions = 0;
    std::string last;
    for (int f = 0; f < 180; ++f) {  // 3 s walking behind the listener at 1.5 m/s
        clown.transform().setPosition({0.f, 0.f, -3.f - 0.025f * static_cast<float>(f)});
        w.world.runFrames(1);
        if (w.line->Shown() != last && !w.line->Shown().empty()) ++captions;
        last = w.line->Shown();
    }
    EXPECT_GE(src.playCount(), 5);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(last, "[Jollock's footsteps, behind you, close]");
}

}  // namespace
}  // namespace game
