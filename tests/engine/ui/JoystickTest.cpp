// The on-screen joystick driven by a scripted finger, the mouse and the keyboard.
#include "UiFixture.h"

#include "engine/ui/FixedJoystick.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, after the world and canvas of the base. The
// field must stay ahead of the joystick object, because a later sibling lies on top and gets the
// touch first.
struct JoystickWorld : uitest::UiWorld {
    // A touch field over the whole screen, beneath the joystick (created first).
    nh::SceneObject& field = panel("Field", {0, 0}, {1280, 720});
    // A 200 x 200 area centred on (200, 200): radius 100.
    nh::SceneObject& object = world.createObject("Joystick", &canvasObject);
    nh::FixedJoystick& stick = object.addComponent<nh::FixedJoystick>();
    JoystickWorld() {
        uitest::place(object, {100, 100}, {200, 200});
        world.stepFrame();
    }
};

// Takes an absolute tolerance because many expected components are 0, where a comparison relative
// to the value would leave no room for rounding.
void expectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

TEST(FixedJoystick, FollowsAHeldFingerWithinTheUnitCircleAndReturnsToZero) {
    JoystickWorld ui;
    // The last argument is a delay in frames, so the whole gesture is queued here and each
    // stepFrame below plays one event of it.
    ui.input.beginTouch(0, {250, 200});
    ui.input.moveTouch(0, {200, 150}, 1);
    ui.input.moveTouch(0, {600, 200}, 2);  // far outside: held at the rim
    ui.input.endTouch(0, {600, 200}, 3);
    ui.world.stepFrame();
    // The offset from the centre divided by the radius: (250 - 200) / 100 = 0.5.
    expectNear(ui.stick.direction(), {0.5f, 0.f});
    EXPECT_TRUE(ui.stick.held());
    ui.world.stepFrame();
    expectNear(ui.stick.direction(), {0.f, -0.5f});
    ui.world.stepFrame();
    // The finger is 400 pixels out, four times the radius; the length is cut to 1 and the
    // direction kept.
    expectNear(ui.stick.direction(), {1.f, 0.f});
    ui.world.stepFrame();
    expectNear(ui.stick.direction(), {0.f, 0.f});
    EXPECT_FALSE(ui.stick.held());
    EXPECT_TRUE(uitest::eventsOf(ui.field).empty());  // the joystick took the finger
}

TEST(FixedJoystick, MouseDrivesItAsPointerMinusOne) {
    JoystickWorld ui;
    ui.input.pressMouse(0, {200, 300});
    ui.world.stepFrame();
    expectNear(ui.stick.direction(), {0.f, 1.f});
    EXPECT_EQ(ui.stick.pointerId(), -1);
    ui.input.releaseMouse(0, {200, 300});
    ui.world.stepFrame();
    expectNear(ui.stick.direction(), {0.f, 0.f});
}

TEST(FixedJoystick, KeyboardDrivesItWhileNoFingerHoldsIt) {
    JoystickWorld ui;
    ui.input.pressKey("d");
    ui.input.pressKey("up");
    ui.world.stepFrame();
    // Right and up together would be (1, 1), of length 1.41; scaled to length 1, each part is
    // about 0.707.
    const float d = 1.f / std::sqrt(2.f);
    expectNear(ui.stick.direction(), {d, d});
    ui.input.beginTouch(1, {200, 150});  // a finger takes over
    ui.world.stepFrame();
    // Both keys are still down, so this also shows that the finger replaces the keyboard's
    // direction and is not added to it.
    expectNear(ui.stick.direction(), {0.f, -0.5f});
    ui.input.endTouch(1, {200, 150});
    // The keys have to go up along with the finger, or the stick would fall back to their
    // direction instead of zero.
    ui.input.releaseKey("d");
    ui.input.releaseKey("up");
    ui.world.runFrames(2);
    expectNear(ui.stick.direction(), {0.f, 0.f});
}

TEST(FixedJoystick, DisablingItClearsItsInputAndLetsTouchesThrough) {
    JoystickWorld ui;
    ui.input.beginTouch(0, {300, 200});
    ui.world.stepFrame();
    expectNear(ui.stick.direction(), {1.f, 0.f});

    ui.stick.setEnabled(false);
    // Checked before another frame runs: disabling clears the direction and the hold at once.
    expectNear(ui.stick.direction(), {0.f, 0.f});
    EXPECT_FALSE(ui.stick.held());
    ui.input.moveTouch(0, {250, 200});
    ui.input.endTouch(0, {250, 200}, 1);
    // Finger 2 lands two frames later, after finger 0 has moved and lifted; those leftovers of the
    // old touch must not show up on the field.
    ui.input.beginTouch(2, {250, 250}, 2);
    ui.world.runFrames(3);
    expectNear(ui.stick.direction(), {0.f, 0.f});
    EXPECT_EQ(uitest::eventsOf(ui.field), (std::vector<std::string>{"down"}));  // the new finger reached the field

    ui.input.endTouch(2, {250, 250});
    ui.stick.setEnabled(true);
    ui.input.beginTouch(4, {200, 250}, 1);
    ui.world.runFrames(2);
    expectNear(ui.stick.direction(), {0.f, 0.5f});
}

}  // namespace
