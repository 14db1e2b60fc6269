/*
 * Scene loads and fades are driven by hand here, with the scene flow recording which loads and
 * unloads were asked for. A dialog over a level passes through several objects: the trigger fades
 * the level to black and adds the dialog scene, clicks walk through the sentences, and the end
 * unloads that scene and lets the level fade back in. Because these steps are timed, the checks
 * sit shortly before and after each one. The loading text, the fade panel and a dialog that is a
 * scene of its own are also tested separately.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasDialog.h"
#include "game/screens/CanvasLoading.h"
#include "game/screens/DialogTrigger.h"
#include "game/screens/LoadScene.h"
#include "game/screens/MainGameCanvasParent.h"
#include "game/screens/SceneFlow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::SceneFlow;

TEST(LoadScene, ProgressTextIsFullAtNinetyPercentAndNeverMore) {
    struct Case {
        float progress;
        const char* text;
        // Progress is divided by 0.9 and capped at 1, so 0.5 gives 0.5 / 0.9 = 0.5555556, shown as
        // 55.55556%. At 0.95 the quotient is above 1 and the cap keeps the text at 100%.
        float fill;
    } cases[] = {{0.f, "0%", 0.f},           {0.5f, "55.55556%", 0.5f / 0.9f}, {0.9f, "100%", 1.f},
                 {0.95f, "100%", 1.f},        {1.f, "100%", 1.f}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::LoadScene::ProgressText(c.progress), c.text) << c.progress;
        EXPECT_FLOAT_EQ(game::LoadScene::BarFill(c.progress), c.fill) << c.progress;
    }
}

TEST(LoadScene, TheRoutineShowsTheEnginesProgressEachFrameUntilTheLoadIsDone) {
    nh::World world;
    auto& flow = world.system<SceneFlow>();
    flow.useEmptyScenes();
    // Holding the load keeps it from advancing on its own, so the progress values written below
    // are the ones the routine reads.
    flow.holdAsync = true;
    world.time().setTimeScale(0.f);  // entered from a paused game
    auto& obj = world.createObject("Loading");
    auto& bar = world.createObject("Bar", &obj).addComponent<nh::Image>();
    auto& text = world.createObject("Text", &obj).addComponent<nh::Text>();
    auto& spinner = world.createObject("Spinner", &obj);
    spinner.setActive(false);
    auto& ls = obj.addComponent<game::LoadScene>();
    // Adding the component is enough to set the time scale back to 1, before any frame. Otherwise
    // a load entered from a paused game would keep the time stopped.
    EXPECT_EQ(world.time().timeScale(), 1.f);
    ls.loadingbar = nh::Ref<nh::Image>(&bar);
    ls.loadingText = nh::Ref<nh::Text>(&text);
    ls.tweenAnimation = nh::Ref<nh::SceneObject>(&spinner);
    ls.sceneName = "scene1";

    // The call itself shows the spinner and writes the first text. Later progress appears only
    // after a frame, when the routine reads it again.
    ls.LoadSceneAsycn();
    EXPECT_TRUE(spinner.activeSelf());
    ASSERT_TRUE(ls.async);
    EXPECT_EQ(text.text(), "0%");
    ls.async->progress = 0.5f;
    world.runFrames(1);
    EXPECT_EQ(text.text(), "55.55556%");
    ls.async->progress = 0.9f;
    world.runFrames(1);
    EXPECT_EQ(text.text(), "100%");
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.f);
    EXPECT_EQ(flow.count(SceneFlow::Kind::LoadAsync, "scene1"), 1);
}

struct LoadingPanel : ::testing::Test {
    nh::World world;
    nh::Canvas* canvas = nullptr;
    nh::Image* panel = nullptr;
    game::CanvasLoading* loading = nullptr;

    void SetUp() override {
        auto& obj = world.createObject("Loading");
        // The object is inactive while it is put together, so the component wakes with its panel
        // already assigned.
        obj.setActive(false);
        canvas = &obj.addComponent<nh::Canvas>();
        panel = &world.createObject("Panel", &obj).addComponent<nh::Image>();
        loading = &obj.addComponent<game::CanvasLoading>();
        loading->loadingPanel = nh::Ref<nh::Image>(panel);
        obj.setActive(true);
    }
};

TEST_F(LoadingPanel, OpensBlackHoldsASecondAndFadesOutOverThree) {
    world.runFrames(1);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(panel->alpha(), 1.f);
    world.runFor(0.9);
    EXPECT_EQ(panel->alpha(), 1.f);
    // The panel holds black for 1 s and fades for 3 s. At about 2.9 s it is partly transparent,
    // and at 5.1 s the fade is over and the canvas disabled.
    world.runFor(2.0);
    EXPECT_GT(panel->alpha(), 0.f);
    EXPECT_LT(panel->alpha(), 1.f);
    world.runFor(2.2);
    EXPECT_EQ(panel->alpha(), 0.f);
    EXPECT_FALSE(canvas->enabled());

    // The panel was left transparent and its canvas disabled by the fade before. Both are restored
    // inside the call, so no frame shows the scene uncovered.
    loading->TransitionOut();  // from transparent: opaque at once
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(panel->alpha(), 1.f);
}

TEST_F(LoadingPanel, TransitionInWithoutCallbackStaysBlack) {
    // The opening takes 4 s, so after five it can no longer affect the fade started next.
    world.runFor(5.0);
    loading->TransitionIn();
    world.runFor(3.2);
    EXPECT_EQ(panel->alpha(), 1.f);
    EXPECT_TRUE(canvas->enabled());
    // A finished fade in must leave the canvas enabled. Disabling it, as a fade out does at its
    // end, would uncover the scene again.
    world.runFor(5.0);
    EXPECT_TRUE(canvas->enabled());
}

TEST_F(LoadingPanel, AFadeInStartedDuringTheOpeningFadeIsNotHiddenByIt) {
    // At 2 s the opening is one second into its fade and would disable the canvas at 4 s. The
    // checks come at 5.2 s, after that moment, so an opening fade still running would be noticed.
    world.runFor(2.0);  // the opening fade-out is under way
    bool called = false;
    loading->TransitionIn([&] { called = true; });
    world.runFor(3.2);
    EXPECT_TRUE(called);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(panel->alpha(), 1.f);
}

// A level with the game interface and the fade panel, and a dialog scene of three
// sentences that the trigger adds over it.
struct DialogOverLevel : ::testing::Test {
    nh::World world;
    nh::Animator* uiAnimator = nullptr;
    game::DialogTrigger* trigger = nullptr;
    game::CanvasLoading* loading = nullptr;
    nh::Image* levelPanel = nullptr;
    // This pointer and those to the text, avatar and buttons stay null until the scene builder has
    // made the dialog scene. The objects belong to that scene, so the tests use them only before
    // it is unloaded.
    game::CanvasDialog* dialog = nullptr;
    nh::Text* text = nullptr;
    nh::Image* avatar = nullptr;
    nh::Button* next = nullptr;
    nh::Button* skip = nullptr;
    std::shared_ptr<game::AvartarData> portraits = std::make_shared<game::AvartarData>();

    void SetUp() override {
        auto& ui = world.createObject("GameUI");
        ui.addComponent<nh::Canvas>();
        ui.addComponent<game::MainGameCanvasParent>();
        uiAnimator = &ui.addComponent<nh::Animator>();
        auto& group = ui.addComponent<nh::CanvasGroup>();
        auto& fade = world.createObject("Fade");
        fade.addComponent<nh::Canvas>();
        levelPanel = &world.createObject("Panel", &fade).addComponent<nh::Image>();
        loading = &fade.addComponent<game::CanvasLoading>();
        loading->loadingPanel = nh::Ref<nh::Image>(levelPanel);
        trigger = &world.createObject("Trigger").addComponent<game::DialogTrigger>();
        trigger->parentCanvasGroup = nh::Ref<nh::CanvasGroup>(&group);
        trigger->nameSceneDialog = "Dialog1";
        for (const char* n : {"girl", "boy"}) {
            // The first number of a sentence is an index into this list. The sprites are separate
            // objects, so comparing pointers is enough to tell which one is shown.
            auto s = std::make_shared<nh::Sprite>();
            (void)n;
            portraits->itemImages.push_back(s);
        }
        // The flow calls this when it makes a scene, and a scene of another name is left empty.
        // The root is created in the given scene so that its objects go away when that scene is
        // unloaded.
        world.system<SceneFlow>().setBuilder([this](nh::World& w, nh::Scene& scene) {
            if (scene.name() != "Dialog1") return;
            auto data = std::make_shared<game::DialogData>();
            data->sentences = {{0, "one"}, {0, "two"}, {1, "three"}};
            auto& root = w.createObject("DialogCanvas", nullptr, &scene);
            root.addComponent<nh::Canvas>();
            dialog = &root.addComponent<game::CanvasDialog>();
            dialog->dialogData = data;
            dialog->avartarData = portraits;
            text = &w.createObject("Text", &root).addComponent<nh::Text>();
            avatar = &w.createObject("Avatar", &root).addComponent<nh::Image>();
            next = &w.createObject("Next", &root).addComponent<nh::Button>();
            skip = &w.createObject("Skip", &root).addComponent<nh::Button>();
            dialog->textDialog = nh::Ref<nh::Text>(text);
            dialog->avatar = nh::Ref<nh::Image>(avatar);
            dialog->nextBtn = nh::Ref<nh::Button>(next);
            dialog->SkipButton = nh::Ref<nh::Button>(skip);
            dialog->transition = nh::Ref<nh::Image>(&w.createObject("Black", &root).addComponent<nh::Image>());
            dialog->nameSceneUnload = "Dialog1";
            // The dialog lies over the level, so at its end it unloads the named scene instead of
            // loading another one.
            dialog->isSingleScene = false;
        });
        world.runFor(5.0);  // the level's opening fade is over
    }
    bool triggerSet(const char* name) const {
        // The whole history is searched, so a false result means the trigger has not been set at
        // any time up to now.
        for (auto& r : uiAnimator->triggerHistory())
            if (r.name == name) return true;
        return false;
    }
};

TEST_F(DialogOverLevel, ThreeSentencesWithInAndOutInTheirSteps) {
    auto& flow = world.system<SceneFlow>();
    trigger->StartDialog();
    // The level needs 3 s to turn black, and the dialog scene must not be added before that, or it
    // would appear over a level still in view.
    world.runFor(2.9);
    EXPECT_EQ(flow.count(SceneFlow::Kind::LoadAsync, "Dialog1"), 0);
    EXPECT_FALSE(triggerSet("In"));
    world.runFor(0.2);  // the level is black: the dialog scene is added
    EXPECT_EQ(levelPanel->alpha(), 1.f);
    EXPECT_EQ(flow.count(SceneFlow::Kind::LoadAsync, "Dialog1"), 1);
    EXPECT_TRUE(triggerSet("In"));
    world.runFrames(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text->text(), "one");
    EXPECT_EQ(avatar->overrideSprite, portraits->itemImages[0]);
    // A click changes the text and portrait before it returns. Sentences one and two share
    // character 0, so the portrait changes only with the third.
    next->click();
    EXPECT_EQ(text->text(), "two");
    EXPECT_EQ(avatar->overrideSprite, portraits->itemImages[0]);
    next->click();
    EXPECT_EQ(text->text(), "three");
    EXPECT_EQ(avatar->overrideSprite, portraits->itemImages[1]);
    next->click();  // the end: fade to black, then back to the level
    EXPECT_TRUE(dialog->ending());
    // If this click started the end again, the unload would come later than the check below
    // expects, or be requested twice, which the last line would catch.
    skip->click();  // ignored during the end
    world.runFor(2.9);
    EXPECT_FALSE(triggerSet("Out"));
    EXPECT_EQ(flow.count(SceneFlow::Kind::UnloadAsync, "Dialog1"), 0);
    world.runFor(0.2);
    EXPECT_EQ(flow.count(SceneFlow::Kind::UnloadAsync, "Dialog1"), 1);
    EXPECT_TRUE(triggerSet("Out"));
    // The level is still fully black when the dialog scene goes, so the change of scenes is not
    // seen. Its panel then takes the 1 s hold and 3 s fade, which 4.2 s cover.
    EXPECT_EQ(levelPanel->alpha(), 1.f);
    world.runFor(4.2);
    EXPECT_EQ(levelPanel->alpha(), 0.f);
    EXPECT_EQ(world.findScene("Dialog1"), nullptr);
    EXPECT_EQ(flow.count(SceneFlow::Kind::UnloadAsync, "Dialog1"), 1);
}

TEST_F(DialogOverLevel, ASpeakerWithoutPortraitKeepsThePortraitAndWarns) {
    // Only index 0 is left, so the third sentence names a character without a picture. The builder
    // hands over this same list, so shortening it before the dialog starts is enough.
    portraits->itemImages.resize(1);
    trigger->StartDialog();
    world.runFor(3.2);
    world.runFrames(2);
    ASSERT_NE(dialog, nullptr);
    next->click();
    // The capture starts after the second sentence is shown, so the warning can only come from the
    // third.
    nh::LogCapture cap;
    next->click();
    EXPECT_EQ(text->text(), "three");
    EXPECT_EQ(avatar->overrideSprite, portraits->itemImages[0]);
    EXPECT_TRUE(cap.contains("CanvasDialog: no portrait for character 1"));
}

TEST(CanvasDialog, ASceneOfItsOwnLoadsTheNextSceneAfterItsFadeAndAWait) {
    nh::World world;
    world.system<SceneFlow>().useEmptyScenes();
    auto& root = world.createObject("Dialog");
    // The dialog must not start before its data and references are set, so its root stays inactive
    // until then. No sentence text, portrait or buttons are assigned, and the sequence still has
    // to run to its end.
    root.setActive(false);
    auto& d = root.addComponent<game::CanvasDialog>();
    auto& notice = world.createObject("Loading", &root);
    notice.setActive(false);
    d.loading = nh::Ref<nh::Text>(&notice.addComponent<nh::Text>());
    d.transition = nh::Ref<nh::Image>(&world.createObject("Black", &root).addComponent<nh::Image>());
    d.dialogData = std::make_shared<game::DialogData>();  // empty: ends at once
    d.isSingleScene = true;
    d.sceneToLoad = "scene1";
    root.setActive(true);
    world.runFrames(1);
    EXPECT_TRUE(d.ending());
    auto& flow = world.system<SceneFlow>();
    // The load is due about 6.5 s after the end begins, made up of the fade and the wait. The
    // checks at 6.4 and 6.6 s enclose that moment.
    world.runFor(6.4);
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "scene1"), 0);
    world.runFor(0.2);
    EXPECT_EQ(flow.count(SceneFlow::Kind::Load, "scene1"), 1);
    ASSERT_NE(world.activeScene(), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "scene1");
}

}  // namespace
