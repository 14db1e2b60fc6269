/*
 * Time is run forward in measured stretches to check the end screen and the mission canvas just
 * before and just after each of their steps, while the checkpoint, settings and slider cases check
 * what is stored and what is applied. On the end screen a death flag starts a three-second wait, a
 * fade in, another three seconds, and then either a continue or the load of the main scene. The
 * stored preferences, the pause flag and the mouse sensitivity are reached through statics, so the
 * cases set or reset the ones they rely on.
 */
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/Prefs.h"
#include "game/monetization/AdsManager.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerDie.h"
#include "game/screens/CanvasSetting.h"
#include "game/screens/DoneMissionCanvas.h"
#include "game/screens/EndGameCanvas.h"
#include "game/screens/SaveCheckPoint.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/SliderMouseLookSensitve.h"
#include "game/screens/SliderVolumeMusic.h"
#include "game/story/SpawnClown.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::SceneFlow;

// A level with the player, two clown slots, the ads hook and the end screen.
struct EndScreen : ::testing::Test {
    nh::World world;
    game::PlayerDie* die = nullptr;
    game::SpawnClown* spawn = nullptr;
    game::EndGameCanvas* end = nullptr;
    nh::Canvas* canvas = nullptr;
    nh::CanvasGroup* group = nullptr;
    nh::Text* lives = nullptr;

    void build(float fadeTime) {
        // With empty scenes a load still produces an active scene of the requested name, which is
        // enough to check where the game went.
        world.system<SceneFlow>().useEmptyScenes();
        auto& player = world.createObject("Player");
        player.transform().setPosition({1.f, 0.f, 2.f});
        die = &player.addComponent<game::PlayerDie>();
        world.createObject("Ads").addComponent<game::AdsManager>();
        spawn = &world.createObject("Spawner").addComponent<game::SpawnClown>();
        // A continue takes one slot out of the list, so three slots are just enough for the three
        // deaths in the advert case.
        for (int i = 0; i < 3; ++i) {
            auto& slot = world.createObject("Clown" + std::to_string(i));
            slot.setActive(false);
            spawn->positionSpawns.emplace_back(&slot);
        }
        auto& screen = world.createObject("EndScreen");
        canvas = &screen.addComponent<nh::Canvas>();
        group = &screen.addComponent<nh::CanvasGroup>();
        lives = &world.createObject("Lives", &screen).addComponent<nh::Text>();
        end = &screen.addComponent<game::EndGameCanvas>();
        end->fadeTime = fadeTime;
        end->liveLeftText = nh::Ref<nh::Text>(lives);
        // This frame lets the components start with their fields already set. Starting is what
        // hides the end screen.
        world.runFrames(1);
    }
    // A catch that leaves `left` lives, then the fall ends away from the start.
    void die_(int left) {
        die->playerLives = left;
        die->transform().setPosition({9.f, 0.f, 9.f});
        // The flag is set last because its listeners react inside the call: the canvas is already
        // enabled before another frame runs. Lives and position must be in place by then.
        die->isDead.setValue(true);
    }
};

TEST_F(EndScreen, StartsHiddenAndADeathWithTwoLivesContinuesWithoutAnAdvert) {
    build(1.f);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(group->alpha(), 0.f);
    nh::LogCapture cap;
    die_(2);
    EXPECT_TRUE(canvas->enabled());
    // With a fade time of 1 the steps fall at 3 s for the text, 4 s for fully shown, 7 s for the
    // continue and 8 s for hidden again. The stretches add up to 2.9, 3.1, 3.6, 4.2, 7.0, 7.3 and
    // 8.4 s, which puts the checks on either side of these steps.
    world.runFor(2.9);
    EXPECT_EQ(lives->text(), "");
    world.runFor(0.2);
    EXPECT_EQ(lives->text(), "Rest 2");
    world.runFor(0.5);
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    world.runFor(0.6);
    EXPECT_EQ(group->alpha(), 1.f);
    world.runFor(2.8);
    EXPECT_TRUE(die->isDead.value());
    world.runFor(0.3);  // the continue
    EXPECT_FALSE(die->isDead.value());
    // The death moved the player to (9, 0, 9), so finding it at (1, 0, 2) shows that the continue
    // put it back at its start.
    EXPECT_EQ(die->transform().position(), glm::vec3(1.f, 0.f, 2.f));
    EXPECT_NE(spawn->tempClown.get(), nullptr);
    EXPECT_EQ(cap.count("Show ads"), 0);
    world.runFor(1.1);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(EndScreen, TheAdvertComesAtExactlyThreeAndOneLivesLeft) {
    build(0.5f);
    struct Case {
        int lives;
        int adverts;
    } cases[] = {{3, 1}, {2, 0}, {1, 1}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the adverts of one death out of the count of the next.
        nh::LogCapture cap;
        die_(c.lives);
        // A full round takes 3 + 0.5 + 3 + 0.5 = 7 s here. Eight seconds let the screen close
        // before the next death opens it again.
        world.runFor(8.0);
        EXPECT_FALSE(die->isDead.value()) << c.lives;
        EXPECT_EQ(lives->text(), "Rest " + std::to_string(c.lives));
        EXPECT_EQ(cap.count("Show ads"), c.adverts) << c.lives;
    }
    EXPECT_EQ(spawn->positionSpawns.size(), 0u);  // one clown per continue, each in a new slot
}

TEST_F(EndScreen, TheLastLifeShowsGameOverAndLoadsMain) {
    build(0.f);
    die_(0);
    world.runFor(3.05);
    EXPECT_EQ(lives->text(), "GameOver");
    EXPECT_EQ(group->alpha(), 1.f);  // a fade time of 0 jumps to fully shown
    auto& flow = world.system<SceneFlow>();
    // Without a fade the load is due about 6 s after the death, so at 3.05 s only the text may
    // have changed.
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "Main"), 0);
    world.runFor(3.1);
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "Main"), 1);
    ASSERT_NE(world.activeScene(), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "Main");
}

TEST_F(EndScreen, ZeroFadeTimeHidesAtOnceAfterTheContinue) {
    build(0.f);
    die_(1);
    world.runFor(3.05);
    EXPECT_EQ(group->alpha(), 1.f);
    world.runFor(3.05);
    EXPECT_FALSE(die->isDead.value());
    world.runFrames(2);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(canvas->enabled());
    // The continue changes the flag as well, from true to false. Five seconds are longer than the
    // three-second wait, so a sequence started by that change would have shown the canvas by now.
    world.runFor(5.0);  // the flag turning false shows nothing
    EXPECT_FALSE(canvas->enabled());
}

TEST(DoneMissionCanvas, FadesInThreeSecondsAfterTheCallAndStays) {
    nh::World world;
    auto& obj = world.createObject("Done");
    auto& canvas = obj.addComponent<nh::Canvas>();
    auto& group = obj.addComponent<nh::CanvasGroup>();
    auto& done = obj.addComponent<game::DoneMissionCanvas>();
    done.fadeTime = 1.f;
    world.runFrames(1);
    EXPECT_FALSE(canvas.enabled());
    done.Fade();
    world.runFor(2.9);
    // The canvas stays disabled during the wait, unlike the end screen, which is enabled at the
    // moment of death.
    EXPECT_FALSE(canvas.enabled());
    // The total is now 4.2 s, just past the 3 s wait plus the 1 s fade.
    world.runFor(1.3);
    EXPECT_TRUE(canvas.enabled());
    EXPECT_EQ(group.alpha(), 1.f);
    world.runFor(10.0);
    EXPECT_TRUE(canvas.enabled());
}

TEST(SaveCheckPoint, StoresEachKeyOnceAndKeepsIt) {
    nh::World world;
    auto& save = world.createObject("Check").addComponent<game::SaveCheckPoint>();
    save.SaveGame("scene1");
    save.SaveGame("scene1");
    EXPECT_EQ(game::Prefs::TryGetInt("isShowContinueButton"), 1);
    EXPECT_EQ(game::Prefs::TryGetInt("scene1"), 1);
    // A value other than 1 is stored first. If SaveGame wrote without looking for the key, the 5
    // would be replaced by 1.
    game::Prefs::SetInt("scene2", 5);
    save.SaveGame("scene2");
    EXPECT_EQ(game::Prefs::TryGetInt("scene2"), 5);
}

TEST(CanvasSetting, StartsHiddenAndCloseResumesEvenWhenNotPaused) {
    nh::World world;
    game::GameController::ResetStatics();
    auto& gc = world.createObject("GameController").addComponent<game::GameController>();
    auto& panel = world.createObject("Settings");
    auto& canvas = panel.addComponent<nh::Canvas>();
    auto& close = world.createObject("Close", &panel).addComponent<nh::Button>();
    auto& setting = panel.addComponent<game::CanvasSetting>();
    setting.closebutton = nh::Ref<nh::Button>(&close);
    world.runFrames(1);
    EXPECT_FALSE(canvas.enabled());
    gc.PauseGame();
    EXPECT_EQ(world.time().timeScale(), 0.f);
    close.click();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_FALSE(game::GameController::isPaused.value());
    // A second click finds the game running. Closing must resume and not toggle, or this click
    // would pause the game again.
    close.click();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    // isPaused is static and outlives this world, so it is put back for whatever test runs next.
    game::GameController::ResetStatics();
}

struct Sliders : ::testing::Test {
    nh::World world;
    void SetUp() override { game::MouseLook::ResetStatics(); }
    void TearDown() override { game::MouseLook::ResetStatics(); }
    nh::Slider& slider(float min, float max) {
        auto& obj = world.createObject("Slider");
        // The object stays inactive until the test has set the range and added the preference
        // component. Activated earlier, the component could start against a range that is not the
        // intended one.
        obj.setActive(false);
        auto& s = obj.addComponent<nh::Slider>();
        s.setMinValue(min);
        s.setMaxValue(max);
        return s;
    }
};

TEST_F(Sliders, AFirstRunStoresTheDefaultsInTheSlidersRange) {
    auto& look = slider(0.5f, 3.f);
    look.object().addComponent<game::SliderMouseLookSensitve>();
    auto& music = slider(0.f, 1.f);
    music.object().addComponent<game::SliderVolumeMusic>();
    look.object().setActive(true);
    music.object().setActive(true);
    world.runFrames(1);
    // Both keys must be absent when the sliders start. The default of 0.2 goes through a slider
    // that begins at 0.5, and the limited value is the one stored.
    EXPECT_FLOAT_EQ(*game::Prefs::TryGetFloat("Sensitive"), 0.5f);  // 0.2 limited to the range
    EXPECT_FLOAT_EQ(*game::Prefs::TryGetFloat("Music"), 1.f);
    // The sensitivity in use stays at the unlimited default, so on a first run it can differ from
    // the stored 0.5.
    EXPECT_FLOAT_EQ(game::MouseLook::XSensitivity, 0.2f);
    EXPECT_FLOAT_EQ(world.system<nh::SoundManager>().globalMusicVolume(), 1.f);
}

TEST_F(Sliders, AStoredValueIsAppliedAtStartAndChangesApplyAtOnceUntilSaved) {
    game::Prefs::SetFloat("Sensitive", 0.5f);
    game::Prefs::SetFloat("Music", 0.4f);
    auto& look = slider(0.f, 1.f);
    look.object().addComponent<game::SliderMouseLookSensitve>();
    auto& music = slider(0.f, 1.f);
    auto& musicSlider = music.object().addComponent<game::SliderVolumeMusic>();
    look.object().setActive(true);
    music.object().setActive(true);
    world.runFrames(1);
    EXPECT_FLOAT_EQ(game::MouseLook::XSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(game::MouseLook::YSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(world.system<nh::SoundManager>().globalMusicVolume(), 0.4f);

    // One slider drives both axes, and its change arrives inside setValue, without a frame.
    look.setValue(0.8f);
    EXPECT_FLOAT_EQ(game::MouseLook::YSensitivity, 0.8f);
    music.setValue(0.7f);
    EXPECT_FLOAT_EQ(world.system<nh::SoundManager>().globalMusicVolume(), 0.7f);
    // Moving the slider changes the volume but not the preference, which keeps 0.4 until Save is
    // called.
    EXPECT_FLOAT_EQ(*game::Prefs::TryGetFloat("Music"), 0.4f);
    musicSlider.Save();
    EXPECT_FLOAT_EQ(*game::Prefs::TryGetFloat("Music"), 0.7f);
}

TEST_F(Sliders, AStoredValueOutsideTheRangeIsAppliedAsStored) {
    game::Prefs::SetFloat("Sensitive", 5.f);
    auto& look = slider(0.f, 1.f);
    look.object().addComponent<game::SliderMouseLookSensitve>();
    look.object().setActive(true);
    world.runFrames(1);
    EXPECT_FLOAT_EQ(game::MouseLook::XSensitivity, 5.f);
    // The slider can only show its maximum of 1, while the sensitivity takes the 5 straight from
    // the store. Limiting the slider must not feed the 1 back into the sensitivity.
    EXPECT_FLOAT_EQ(look.value(), 1.f);
}

TEST_F(Sliders, AStoredValueThatIsNotANumberCountsAsAbsent) {
    game::Prefs::SetFloat("Sensitive", std::numeric_limits<float>::quiet_NaN());
    auto& look = slider(0.f, 1.f);
    look.object().addComponent<game::SliderMouseLookSensitve>();
    // The capture has to exist before the object is activated, because the stored value is read
    // during start.
    nh::LogCapture cap;
    look.object().setActive(true);
    world.runFrames(1);
    EXPECT_FLOAT_EQ(game::MouseLook::XSensitivity, 0.2f);
    // The default replaces the bad value in the store too. This slider's range of 0 to 1 contains
    // 0.2, so nothing is limited here, unlike in the first-run case.
    EXPECT_FLOAT_EQ(*game::Prefs::TryGetFloat("Sensitive"), 0.2f);
    EXPECT_TRUE(cap.contains("Stored Sensitive is not a number; using the default"));
}

}  // namespace
