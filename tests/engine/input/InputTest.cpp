// Keys, virtual buttons, axes, mouse and touches as the frame's input phase sees them.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"

#include <gtest/gtest.h>

namespace {

// The three answers for one key in one frame. They are separate flags because a quick tap can be
// down and up in the same frame without being held.
struct KeyState {
    bool down, held, up;
};

KeyState keyState(const nh::Input& in, const char* key) { return {in.getKeyDown(key), in.getKey(key), in.getKeyUp(key)}; }

// Compares the flags one by one, so a failure names the flag that is wrong; the frame number only
// serves the message.
void expectState(const nh::Input& in, const char* key, KeyState want, int frame) {
    auto got = keyState(in, key);
    EXPECT_EQ(got.down, want.down) << key << " down, frame " << frame;
    EXPECT_EQ(got.held, want.held) << key << " held, frame " << frame;
    EXPECT_EQ(got.up, want.up) << key << " up, frame " << frame;
}

TEST(Input, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    in.scripted().pressKey("e");
    // The second argument is a delay in frames. The press lands in frame 1, so a delay of 3 puts
    // the release in frame 4 and leaves frames 2 and 3 as plain holding.
    in.scripted().releaseKey("e", 3);
    const KeyState expected[] = {
        {true, true, false},   // frame 1: went down
        {false, true, false},  // frames 2, 3: held
        {false, true, false},
        {false, false, true},  // frame 4: released
        {false, false, false},
    };
    for (int f = 0; f < 5; ++f) {
        world.stepFrame();
        expectState(in, "e", expected[f], f + 1);
    }
}

TEST(Input, KeyPressedAndReleasedInOneFrameIsDownAndUpButNotHeld) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    // Both events fall into the same frame. The key ends that frame released, but neither edge may
    // be lost, or a fast tap would go unnoticed.
    in.scripted().pressKey("escape");
    in.scripted().releaseKey("escape");
    world.stepFrame();
    expectState(in, "escape", {true, false, true}, 1);
    world.stepFrame();
    expectState(in, "escape", {false, false, false}, 2);
}

TEST(Input, KeyNamesIgnoreCaseAndAcceptCommonAliases) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    in.scripted().pressKey("Left Shift");
    in.scripted().pressKey("UpArrow");
    world.stepFrame();
    // Case and the space inside a name do not matter, and "UpArrow" is another name for "up". Left
    // and right shift remain different keys.
    EXPECT_TRUE(in.getKey("left shift"));
    EXPECT_TRUE(in.getKey("LeftShift"));
    EXPECT_TRUE(in.getKey("up"));
    EXPECT_FALSE(in.getKey("right shift"));
}

TEST(Input, AxesComeFromWasdAndArrowsAndCancelWhenBothSidesHeld) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    auto& s = in.scripted();
    s.pressKey("w");
    s.pressKey("left");
    world.stepFrame();
    EXPECT_EQ(in.getAxis("Vertical"), 1.f);
    EXPECT_EQ(in.getAxis("Horizontal"), -1.f);
    // "left" is still held from the first frame, so "d" adds +1 to its -1 and the axis reads 0.
    s.pressKey("d");
    world.stepFrame();
    EXPECT_EQ(in.getAxis("Horizontal"), 0.f);
    // "w" has to go up in the same frame, otherwise "down" would only cancel it to 0 instead of
    // giving -1.
    s.releaseKey("w");
    s.pressKey("down");
    world.stepFrame();
    EXPECT_EQ(in.getAxis("Vertical"), -1.f);
}

TEST(Input, UnknownAxisReadsZeroWithOneWarning) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    // The capture has to exist before the first read, because only that read logs the warning; the
    // second returns 0 silently.
    nh::LogCapture cap;
    EXPECT_EQ(in.getAxis("Sideways"), 0.f);
    EXPECT_EQ(in.getAxis("Sideways"), 0.f);
    EXPECT_EQ(cap.count("Input: no axis named \"Sideways\""), 1);
}

TEST(Input, JumpButtonFollowsSpaceAndDirectPresses) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    auto& s = in.scripted();
    // The tap goes down in frame 1 and up in frame 2. The direct press is delayed by 3 and its
    // release by 4, so they land in frames 4 and 5, with frame 3 idle between them. Both sources
    // drive the same virtual button.
    s.tapKey("space");
    s.pressButton("Jump", 3);
    s.releaseButton("Jump", 4);
    world.stepFrame();
    EXPECT_TRUE(in.getButtonDown("Jump"));
    EXPECT_TRUE(in.getButton("Jump"));
    world.stepFrame();
    EXPECT_TRUE(in.getButtonUp("Jump"));
    EXPECT_FALSE(in.getButton("Jump"));
    world.stepFrame();
    EXPECT_FALSE(in.getButtonDown("Jump"));
    world.stepFrame();
    EXPECT_TRUE(in.getButtonDown("Jump"));
    world.stepFrame();
    EXPECT_TRUE(in.getButtonUp("Jump"));
}

TEST(Input, MouseButtonsAndPositionAcrossAClick) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    // One call scripts a move to the point, a press in the first frame and a release in the
    // second. The pointer starts at (0, 0), so the first delta equals the position, and the second
    // is zero because only the button changes.
    in.scripted().click({300.f, 200.f});
    world.stepFrame();
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(300.f, 200.f));
    EXPECT_EQ(in.mouseDelta(), glm::vec2(300.f, 200.f));
    ASSERT_EQ(in.pointerChanges().size(), 1u);
    // The mouse press is reported as a pointer with id -1.
    EXPECT_EQ(in.pointerChanges()[0].pointerId, -1);
    world.stepFrame();
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_EQ(in.mouseDelta(), glm::vec2(0.f));
    EXPECT_FALSE(in.getMouseButtonDown(1));
}

TEST(Input, TouchesKeepTouchOrderAndPhasesAndLeaveTheFrameAfterEnding) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    auto& s = in.scripted();
    // The last argument is again a delay. Finger 5 begins in frame 1, moves in frame 2 and ends in
    // frame 3, while finger 2 begins in frame 2 and then rests.
    s.beginTouch(5, {10.f, 10.f});
    s.beginTouch(2, {50.f, 50.f}, 1);
    s.moveTouch(5, {20.f, 15.f}, 1);
    s.endTouch(5, {25.f, 15.f}, 2);

    world.stepFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, nh::TouchPhase::Began);

    world.stepFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // Touches are listed in the order they began, not by id, so finger 5 comes before finger 2.
    EXPECT_EQ(in.getTouch(0).fingerId, 5);
    EXPECT_EQ(in.getTouch(0).phase, nh::TouchPhase::Moved);
    // The delta is measured from the previous frame: (20 - 10, 15 - 10) = (10, 5).
    EXPECT_EQ(in.getTouch(0).deltaPosition, glm::vec2(10.f, 5.f));
    EXPECT_EQ(in.getTouch(1).fingerId, 2);
    EXPECT_EQ(in.getTouch(1).phase, nh::TouchPhase::Began);

    world.stepFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // An ended touch stays in the list for the frame in which it ends, so that readers can see the
    // Ended phase.
    EXPECT_EQ(in.getTouch(0).phase, nh::TouchPhase::Ended);
    EXPECT_EQ(in.getTouch(1).phase, nh::TouchPhase::Stationary);

    world.stepFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // Finger 2 has moved from index 1 to index 0. An index is therefore only good for one frame;
    // following a finger takes its id and findTouch().
    EXPECT_EQ(in.getTouch(0).fingerId, 2);
    ASSERT_NE(in.findTouch(2), nullptr);
    EXPECT_EQ(in.findTouch(5), nullptr);
}

TEST(Input, TouchOutOfRangeGivesDefaultTouchWithWarning) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    nh::LogCapture cap;
    auto t = in.getTouch(3);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(cap.contains("Input: no touch at index 3 (0 touches)"));
}

TEST(Input, CursorStateReachesTheBackend) {
    nh::World world;
    auto& in = world.system<nh::Input>();
    auto& s = in.scripted();
    // No frame is run here: the setters reach the backend at once.
    in.setCursorLockState(nh::CursorLockMode::Locked);
    in.setCursorVisible(false);
    EXPECT_EQ(in.cursorLockState(), nh::CursorLockMode::Locked);
    EXPECT_EQ(s.cursorLock(), nh::CursorLockMode::Locked);
    EXPECT_FALSE(s.cursorVisible());
}

}  // namespace
