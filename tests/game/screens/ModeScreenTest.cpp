/*
 * Takes the mode screen from opening to the scene request that play leads to, and checks the rate
 * button and the version text as separate small components. A chosen mode shows in three places
 * that must agree: the title, description and dots, the stored "mode" preference, and the static
 * modeGame. Play raises a loading panel for three seconds before SceneFlow gets its request, and
 * the tests count those requests with empty scenes in use. The static is reset around each
 * ModeScreen test, while the preferences carry a choice from one screen to the next inside a test.
 */
#include "engine/ads/AdsPackage.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Prefs.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/screens/CanvasModeGame.h"
#include "game/screens/RateButton.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/Version.h"

#include <gtest/gtest.h>

namespace {

using game::SceneFlow;

struct ModeScreen : ::testing::Test {
    nh::World world;
    game::CanvasModeGame* screen = nullptr;
    nh::Text* title = nullptr;
    nh::Text* description = nullptr;
    // For the modes the position is also the mode number and the dot's index: baby is 1 and
    // nightmare is 3.
    nh::Button* buttons[5] = {};  // ghost, baby, adult, nightmare, play
    std::vector<nh::Image*> dots;
    nh::Image* panel = nullptr;

    void SetUp() override {
        game::StaticIndexOfJollock::ResetStatics();
        world.system<SceneFlow>().useEmptyScenes();
    }
    void TearDown() override { game::StaticIndexOfJollock::ResetStatics(); }

    // May be called more than once in a test. Each call builds another screen and points the
    // fixture's fields at it; the root stays inactive until every reference is set, so creation
    // sees the complete screen.
    void open() {
        auto& root = world.createObject("ModeScreen");
        root.setActive(false);
        root.addComponent<nh::Canvas>();
        screen = &root.addComponent<game::CanvasModeGame>();
        screen->ghostMode = "Ghost_No clown at all";
        screen->babyMode = "Baby_A slow clown";
        // The mode texts hold a title and a description with "_" between them. This one has a
        // third piece, to show that the description ends at the second "_".
        screen->adultMode = "Adult_A quick clown_extra";
        screen->nightmareMode = "Nightmare_Run";
        title = &world.createObject("Title", &root).addComponent<nh::Text>();
        description = &world.createObject("Description", &root).addComponent<nh::Text>();
        screen->tilteModeText = nh::Ref<nh::Text>(title);
        screen->descriptionText = nh::Ref<nh::Text>(description);
        nh::Ref<nh::Button>* fields[5] = {&screen->ghostButton, &screen->babyButton, &screen->adultButton,
                                          &screen->nightmareButton, &screen->playButton};
        for (int i = 0; i < 5; ++i) {
            buttons[i] = &world.createObject("Button" + std::to_string(i), &root).addComponent<nh::Button>();
            *fields[i] = nh::Ref<nh::Button>(buttons[i]);
        }
        // Without this a second open() would leave eight entries, and onlyDot() would look at the
        // first four, which belong to the older screen.
        dots.clear();
        for (int i = 0; i < 4; ++i) {
            dots.push_back(&world.createObject("Dot" + std::to_string(i), &root).addComponent<nh::Image>());
            screen->imageDot.emplace_back(dots.back());
        }
        panel = &world.createObject("Panel", &root).addComponent<nh::Image>();
        panel->setAlpha(0.f);
        panel->raycastTarget = false;
        screen->loadingPanel = nh::Ref<nh::Image>(panel);
        root.setActive(true);
        world.runFrames(1);
    }
    // Gives the index of the one enabled dot, -1 when none is enabled and -2 when several are.
    // With dots 1 and 3 on, found goes from -1 to 1 and then to -2, where it stays.
    int onlyDot() const {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (dots[static_cast<std::size_t>(i)]->enabled()) found = found == -1 ? i : -2;
        return found;
    }
};

TEST_F(ModeScreen, AFreshInstallChoosesBabyPlaysTheIntroThenTheFirstLevel) {
    open();
    EXPECT_EQ(title->text(), "Baby");
    EXPECT_EQ(description->text(), "A slow clown");
    EXPECT_EQ(onlyDot(), 1);
    // Nothing was clicked: opening the screen without a stored mode already writes the default
    // choice.
    EXPECT_EQ(game::Prefs::TryGetInt("mode"), 1);
    EXPECT_EQ(game::StaticIndexOfJollock::modeGame, 1);

    auto& flow = world.system<SceneFlow>();
    // The ads package is initialized and the log captured before the click, because the
    // interstitial is expected during the click itself, with no frame in between.
    world.system<nh::AdsPackage>().initialize();
    nh::LogCapture cap;
    buttons[4]->click();
    EXPECT_TRUE(panel->raycastTarget);
    EXPECT_TRUE(cap.contains("Ads: show interstitial"));
    world.runFor(2.9);
    // At 2.9 s the panel is almost opaque and no scene is requested yet; the next 0.2 s crosses
    // the three-second mark.
    EXPECT_GT(panel->alpha(), 0.9f);
    EXPECT_EQ(flow.requests().size(), 0u);
    world.runFor(0.2);
    EXPECT_TRUE(cap.contains("load"));
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "Intro"), 1);
    // This flag decides where play leads: while it is missing the intro is loaded, afterwards the
    // first level.
    EXPECT_TRUE(game::Prefs::HasKey("stxxx"));

    // The menu again (the store keeps the flag): play now goes to the first level.
    open();
    buttons[4]->click();
    world.runFor(3.1);
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "scene1"), 1);
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "Intro"), 1);
}

TEST_F(ModeScreen, ASecondPlayLoadsOnlyOnce) {
    open();
    buttons[4]->click();
    world.runFor(1.0);
    // The handler is called directly, so the panel that now takes the clicks cannot be what stops
    // it. The run goes on to 6 s, well past 1 + 3 = 4 s, when a second load would have come.
    screen->OnClickPlayButton();
    world.runFor(5.0);
    EXPECT_EQ(world.system<SceneFlow>().requests().size(), 1u);
}

TEST_F(ModeScreen, TheStoredChoiceComesBackAndSplitsItsText) {
    open();
    buttons[3]->click();
    EXPECT_EQ(game::StaticIndexOfJollock::modeGame, 3);
    buttons[2]->click();
    EXPECT_EQ(title->text(), "Adult");
    EXPECT_EQ(description->text(), "A quick clown");  // text after a second "_" is not shown
    buttons[3]->click();
    world.destroy(screen->object());
    world.runFrames(1);
    // The static is set to something other than the stored 3, so the 3 seen after reopening must
    // come from the preferences.
    game::StaticIndexOfJollock::modeGame = 1;
    open();
    EXPECT_EQ(game::StaticIndexOfJollock::modeGame, 3);
    EXPECT_EQ(onlyDot(), 3);
    EXPECT_EQ(title->text(), "Nightmare");
}

TEST_F(ModeScreen, AStoredModeOutsideTheRangeSelectsNothing) {
    game::Prefs::SetInt("mode", 9);
    // A 2 set beforehand shows that the stored 9 leaves the static untouched and that no default
    // replaces it.
    game::StaticIndexOfJollock::modeGame = 2;
    open();
    EXPECT_EQ(onlyDot(), -1);
    EXPECT_EQ(game::StaticIndexOfJollock::modeGame, 2);
}

TEST(RateButton, OpensOneWebPageThroughTheApplicationsOpenerOnEachTap) {
    nh::World world;
    auto& obj = world.createObject("Rate");
    auto& button = obj.addComponent<nh::Button>();
    obj.addComponent<game::RateButton>();
    world.runFrames(1);
    button.click();
    // This is a reference to the application's own list, so the second tap shows up in it without
    // asking again.
    auto& opened = world.system<nh::Application>().openedUrls();
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the address begins with this prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_TRUE(nh::AppServices::isOpenableUrl(opened[0]));
    button.click();
    ASSERT_EQ(opened.size(), 2u) << "a second tap opens the page again";
    EXPECT_EQ(opened[1], opened[0]);
}

TEST(Version, ShowsThePlatformsVersion) {
    nh::World world;
    world.system<nh::Application>().setVersion("2.3.4");
    auto& text = world.createObject("Version").addComponent<nh::Text>();
    text.object().addComponent<game::Version>();
    world.runFrames(1);
    EXPECT_EQ(text.text(), "2.3.4");
}

}  // namespace
