/*
 * Checks how the level's on-screen controls give way to dialogs and to hiding. The HUD takes its
 * cues from two pieces of static state, the count of running dialogs and the player state, and
 * shows the result through the canvas group of each control. The tests set that state directly,
 * run one frame and read the groups.
 */
#include "engine/core/World.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/player/GameScreenHud.h"
#include "game/screens/CanvasDialog.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Hud : ::testing::Test {
    nh::World world;
    nh::SceneObject* stick = nullptr;
    nh::SceneObject* hide = nullptr;
    void SetUp() override {
        // Both statics survive from test to test, so they are cleared before the HUD is built and
        // again in TearDown.
        GameController::ResetStatics();
        CanvasDialog::Running = 0;
        auto& screen = world.createObject("Game Screen");
        screen.addComponent<nh::Canvas>();
        stick = &world.createObject("Joystick", &screen);
        hide = &world.createObject("Hide Button", &screen);
        hide->addComponent<nh::Text>().setText("Hide");
        auto& hud = screen.addComponent<GameScreenHud>();
        hud.controls.emplace_back(stick);
        hud.hideButton = nh::Ref<nh::SceneObject>(hide);
        world.runFrames(1);
    }
    void TearDown() override {
        GameController::ResetStatics();
        CanvasDialog::Running = 0;
    }
    // Needs the frame run in SetUp: the fixture adds no CanvasGroup itself, and the result is
    // dereferenced without a null check.
    static float alpha(nh::SceneObject& o) { return o.getComponent<nh::CanvasGroup>()->alpha(); }
};

TEST_F(Hud, ControlsGiveWayWhileADialogRunsAndComeBackAfter) {
    EXPECT_EQ(alpha(*stick), 1.f);
    CanvasDialog::Running = 1;  // a dialog over the level has started
    world.runFrames(1);
    EXPECT_EQ(alpha(*stick), 0.f);
    EXPECT_EQ(alpha(*hide), 0.f);
    EXPECT_FALSE(stick->getComponent<nh::CanvasGroup>()->blocksRaycasts) << "taps go through to the dialog";
    CanvasDialog::Running = 0;
    world.runFrames(1);
    EXPECT_EQ(alpha(*stick), 1.f);
    EXPECT_EQ(alpha(*hide), 1.f);
}

// The hide button is the player's way out, so it must stay visible while the stick goes. Its text
// changes with the state and has to return to "Hide" afterwards.
TEST_F(Hud, WhileHidingOnlyTheHideButtonStaysAndReadsLeave) {
    GameController::playerState = PlayerState::Hiding;
    world.runFrames(1);
    EXPECT_EQ(alpha(*stick), 0.f);
    EXPECT_EQ(alpha(*hide), 1.f);
    EXPECT_EQ(hide->getComponent<nh::Text>()->text(), "Leave");
    GameController::playerState = PlayerState::Normal;
    world.runFrames(1);
    EXPECT_EQ(hide->getComponent<nh::Text>()->text(), "Hide");
}

}  // namespace
}  // namespace game
