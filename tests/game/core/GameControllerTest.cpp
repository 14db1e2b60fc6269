/*
 * Drives GameController directly and checks three things: the static playerState and isPaused
 * values, the listeners subscribed to them, and the two touch controls and the time scale that
 * follow. A subscriber gets the current value at once and later only real changes, so the expected
 * counts and lists start with that first value. The statics outlive worlds and scenes, hence the
 * resets around each test.
 */
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedJoystick.h"
#include "game/core/GameController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/HidingObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::GameController;
using game::PlayerState;

struct GameControllerScene : ::testing::Test {
    nh::World world;
    nh::FixedJoystick* joystick = nullptr;
    game::FixedTouchField* touchField = nullptr;
    GameController* controller = nullptr;

    void SetUp() override {
        GameController::ResetStatics();
        game::HidingObject::ResetStatics();
        // The controls come before the controller because it looks for them as soon as it is
        // created; no frame is stepped before the tests use them.
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<nh::Canvas>();
        joystick = &world.createObject("Joystick", &canvas).addComponent<nh::FixedJoystick>();
        touchField = &world.createObject("TouchField", &canvas).addComponent<game::FixedTouchField>();
        controller = &world.createObject("GameController").addComponent<GameController>();
    }
    // Clears the statics so that a hidden or paused state, and the listeners capturing a test's
    // local variables, do not carry over.
    void TearDown() override { GameController::ResetStatics(); }
};

TEST_F(GameControllerScene, SwitchesFogOnAndFindsTheControlsWhenCreated) {
    EXPECT_TRUE(world.system<nh::RenderSettings>().fog());
    EXPECT_EQ(controller->fixedJoystick.get(), joystick);
    EXPECT_EQ(controller->touchField.get(), touchField);
}

TEST_F(GameControllerScene, SwichStateTwiceComesBackToNormalWithControlsOn) {
    controller->SwichState();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Hiding);
    EXPECT_FALSE(joystick->enabled());
    EXPECT_FALSE(touchField->enabled());

    controller->SwichState();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Normal);
    EXPECT_TRUE(joystick->enabled());
    EXPECT_TRUE(touchField->enabled());
}

TEST_F(GameControllerScene, ListenersRunInSubscriptionOrderBeforeTheControlsChange) {
    std::vector<std::string> seen;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    GameController::playerState.subscribe(&a, [&](PlayerState s) {
        // Each entry reads listener, state number, control: "a:1:on" means that a was told of
        // Hiding (1) while the joystick was still enabled.
        seen.push_back("a:" + std::to_string(int(s)) + (joystick->enabled() ? ":on" : ":off"));
    });
    GameController::playerState.subscribe(&b, [&](PlayerState s) {
        seen.push_back("b:" + std::to_string(int(s)) + (touchField->enabled() ? ":on" : ":off"));
    });
    controller->SwichState();
    controller->SwichState();
    // Each listener first gets the current value when it subscribes; on each switch
    // both still see the controls as they were before the switch.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:0:on", "b:0:on", "a:1:on", "b:1:on", "a:0:off", "b:0:off"}));
}

TEST_F(GameControllerScene, SettingTheSameStateNotifiesNobody) {
    int calls = 0;
    GameController::playerState.subscribe(controller, [&](PlayerState) { ++calls; });
    // The state is already Normal, so this is no change and the count stays at the 1 from
    // subscribing.
    controller->NormalSate();
    EXPECT_EQ(calls, 1);  // only the value given when it subscribed
    controller->HideState();
    controller->HideState();
    // One for subscribing and one for the first HideState; the second finds the state already set.
    EXPECT_EQ(calls, 2);
    // HideState and NormalSate leave the controls alone.
    EXPECT_TRUE(joystick->enabled());
    EXPECT_TRUE(touchField->enabled());
}

TEST_F(GameControllerScene, PauseAndResumeSetTheTimeScaleAlwaysAndNotifyOnlyOnChange) {
    std::vector<bool> seen;
    GameController::isPaused.subscribe(controller, [&](bool p) { seen.push_back(p); });
    controller->ResumeGame();  // not paused: scale 1, nobody told
    EXPECT_EQ(world.time().timeScale(), 1.f);
    controller->PauseGame();
    // Stands for something else changing the scale during a pause. The second PauseGame must put
    // it back to 0 although isPaused does not change.
    world.time().setTimeScale(0.5f);
    controller->PauseGame();  // already paused: scale 0 again, nobody told
    EXPECT_EQ(world.time().timeScale(), 0.f);
    controller->ResumeGame();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    // The first false is the value given on subscribing; the early ResumeGame and the repeated
    // PauseGame add nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(GameControllerScene, ADestroyedListenerIsNeverCalledAgain) {
    int calls = 0;
    auto& listener = world.createObject("Listener");
    GameController::playerState.subscribe(&listener, [&](PlayerState) { ++calls; });
    // There is no unsubscribe call: the subscription is tied to the listener object, and
    // destroying that is enough to end it.
    world.destroy(listener);
    world.stepFrame();
    controller->SwichState();
    EXPECT_EQ(calls, 1);
}

TEST_F(GameControllerScene, StateCarriesOverIntoTheNextScene) {
    controller->SwichState();
    controller->PauseGame();
    nh::Scene* first = world.activeScene();
    auto& next = world.createScene("next");
    // The next scene becomes active before the old one is unloaded, so there is an active scene
    // throughout and the new controller has somewhere to go.
    world.setActiveScene(next);
    world.unloadScene(*first);
    world.stepFrame();
    auto& again = world.createObject("GameController").addComponent<GameController>();
    world.stepFrame();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Hiding);
    EXPECT_TRUE(GameController::isPaused.value());
    again.ResumeGame();
}

TEST_F(GameControllerScene, SwitchingWithoutControlsInTheSceneOnlyChangesTheState) {
    // A separate world with neither joystick nor touch field. Two switches cover both directions,
    // as disabling and enabling each have to cope with the missing controls.
    nh::World bare;
    auto& gc = bare.createObject("GameController").addComponent<GameController>();
    gc.SwichState();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Hiding);
    gc.SwichState();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Normal);
}

}  // namespace
