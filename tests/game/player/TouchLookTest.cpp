/*
 * Scripted touches, mouse moves and key presses go through the input system here, and the state
 * the player's code ends up with is compared frame by frame. Events are queued ahead with a frame
 * number, counted from the moment of queuing and 0 when left out, and stepping the world then
 * delivers them. The touch field's cases share one screen built by the fixture, while the cursor,
 * bob and jump cases build what they need themselves. Game statics outlive a world, so the cases
 * that depend on them reset them before building anything.
 */
#include "PlayerRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/player/CurveControlledBob.h"
#include "game/player/LerpControlledBob.h"

namespace {

using game::FixedTouchField;

struct TouchField : ::testing::Test {
    nh::World world;
    rig::Screen s;
    void SetUp() override {
        rig::resetStatics();
        s = rig::screen(world);
    }
    nh::ScriptedInputBackend& in() { return world.system<nh::Input>().scripted(); }
};

TEST_F(TouchField, MeasuresTheDragOfItsFingerByIdFromTheFrameAfterItStarts) {
    // Finger 7 touches elsewhere first, so the field's finger is not at index 7, nor first.
    in().beginTouch(7, {100.f, 600.f});
    // Finger 4 goes from (900, 300) to (910, 305) to (925, 300), so the expected drags are the
    // differences (10, 5) and (15, -5). Finger 7 moves in frame 1 as well, by 200 in x, and would
    // show up in the first difference if the two were mixed up.
    in().beginTouch(4, {900.f, 300.f});
    in().moveTouch(4, {910.f, 305.f}, 1);
    in().moveTouch(7, {300.f, 600.f}, 1);
    in().moveTouch(4, {925.f, 300.f}, 2);
    world.stepFrame();  // the press; the field starts and its tick takes its first step
    EXPECT_TRUE(s.touchField->Pressed);
    EXPECT_EQ(s.touchField->PointerId, 4);
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(0.f));
    world.stepFrame();
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(10.f, 5.f));
    world.stepFrame();
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(15.f, -5.f));
    // No event is queued for this frame. TouchDist is a per-frame difference and not a total, so
    // it has to drop to zero although the finger is still down.
    world.stepFrame();  // held still
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(0.f));
}

TEST_F(TouchField, FollowsTheMouseWhenTheMousePressedIt) {
    in().moveMouse({800.f, 200.f});
    in().pressMouse(0, {800.f, 200.f});
    // The move belongs to frame 2, so the two frames run first cover the press only. The third
    // step then sees (840, 230) - (800, 200) = (40, 30).
    in().moveMouse({840.f, 230.f}, 2);
    world.runFrames(2);
    // A pointer id of -1 stands for the mouse, where a touch gives its finger id.
    EXPECT_EQ(s.touchField->PointerId, -1);
    world.stepFrame();
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(40.f, 30.f));
}

TEST_F(TouchField, LiftingTheFingerStopsTheDragAtTheNextStep) {
    in().beginTouch(2, {900.f, 300.f});
    in().moveTouch(2, {950.f, 300.f}, 2);
    in().endTouch(2, {950.f, 300.f}, 3);
    // Frames 0 to 2 run here, and the last one carries the 50 units of movement. The lift is
    // queued for frame 3, so the drag is still reported at this point and must be gone one step
    // later.
    world.runFrames(3);
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(50.f, 0.f));
    world.stepFrame();
    EXPECT_FALSE(s.touchField->Pressed);
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(0.f));
}

TEST_F(TouchField, AnotherFingerLiftingLeavesTheDragGoing) {
    in().beginTouch(1, {900.f, 300.f});
    in().beginTouch(2, {1000.f, 500.f}, 1);  // a second press on the field takes it over
    in().endTouch(1, {900.f, 300.f}, 2);
    in().moveTouch(2, {1010.f, 500.f}, 3);
    // Finger 1 lifts in frame 2, after finger 2 took the field over in frame 1. If any lift ended
    // the press, the move of finger 2 in frame 3 would no longer be measured.
    world.runFrames(4);
    EXPECT_TRUE(s.touchField->Pressed);
    EXPECT_EQ(s.touchField->PointerId, 2);
    EXPECT_EQ(s.touchField->TouchDist, glm::vec2(10.f, 0.f));
}

TEST(MouseLookCursor, EscapeFreesTheCursorAndAClickConfinesItAgain) {
    rig::resetStatics();
    nh::World world;
    rig::floor(world);
    rig::Player p = rig::player(world);
    auto& input = world.system<nh::Input>();
    world.runFrames(2);
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::Confined);
    EXPECT_FALSE(input.cursorVisible());
    input.scripted().tapKey("escape");
    world.runFrames(2);
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::None);
    EXPECT_TRUE(input.cursorVisible());
    input.scripted().click({10.f, 10.f});
    world.runFrames(2);
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::Confined);

    // Turning the lock off takes effect inside the call, with no frame in between. It also ends
    // the handling of clicks, so the same click that confined the cursor above now changes
    // nothing.
    p.fpc->m_MouseLook.SetCursorLock(false);
    EXPECT_TRUE(input.cursorVisible());
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::None);
    input.scripted().click({10.f, 10.f});
    world.runFrames(2);
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::None);  // no longer managed
}

TEST(HeadBob, FollowsTheCurveAndWrapsAtItsLastKey) {
    nh::World world;
    auto& cam = world.createObject("Camera");
    cam.transform().setLocalPosition({0.f, 0.8f, 0.1f});
    game::CurveControlledBob bob;
    // The second argument is the bob interval. The 2 found in m_Time is the time of the curve's
    // last key and only happens to equal it.
    bob.Setup(cam.transform(), 2.f);
    EXPECT_FLOAT_EQ(bob.m_Time, 2.f);
    // Speed 1 over 0.5 s with an interval of 2 advances a quarter of the curve's time unit.
    glm::vec3 first = bob.DoHeadBob(1.f, 0.5f);
    EXPECT_EQ(first, glm::vec3(0.f, 0.8f, 0.f));  // the curve starts at 0; the bob gives no depth
    // A call returns the offset for the position reached so far and then advances by 1 * 0.5 / 2 =
    // 0.25. The second call is therefore the first to read the curve at 0.25.
    glm::vec3 second = bob.DoHeadBob(1.f, 0.5f);
    EXPECT_NEAR(second.x, bob.Bobcurve(0.25f) * 0.33f, 1e-5f);
    bob.DoHeadBob(1.f, 0.5f);                     // 0.75
    glm::vec3 top = bob.DoHeadBob(1.f, 0.5f);     // evaluated at 0.75, moves to 1.0
    EXPECT_GT(top.y, 0.8f);
    // Four calls have brought the cycle to 1.0. Five more add 1.25, which makes 2.25, and taking
    // off the curve's length of 2 leaves 0.25.
    for (int i = 0; i < 5; ++i) bob.DoHeadBob(1.f, 0.5f);
    EXPECT_LE(bob.m_CyclePositionX, bob.m_Time);
    EXPECT_NEAR(bob.m_CyclePositionX, 0.25f, 1e-5f);  // 2.25 came back round
    // Without an interval the cycle stands still instead of turning into infinity.
    game::CurveControlledBob still;
    still.Setup(cam.transform(), 0.f);
    still.DoHeadBob(3.f, 0.1f);
    EXPECT_EQ(still.m_CyclePositionX, 0.f);
}

TEST(JumpBob, DipsToItsAmountAndComesBackOverTwiceItsDuration) {
    nh::World world;
    auto& host = world.createObject("Host").addComponent<nh::Component>();
    game::LerpControlledBob bob;
    bob.BobDuration = 0.1f;
    bob.BobAmount = 0.2f;
    nh::startRoutine(host, bob.DoBobCycle());
    float peak = 0.f;
    for (int i = 0; i < 30; ++i) {
        world.stepFrame();
        // The offset is back at zero when the cycle ends, so the deepest value has to be collected
        // while the routine runs.
        peak = std::max(peak, bob.Offset());
    }
    // The tolerance follows from the step: 0.02 s out of a duration of 0.1 s moves the offset by
    // 0.2 / 5 = 0.04, with a little added for rounding.
    EXPECT_NEAR(peak, 0.2f, 0.041f);  // one fixed step short of the top at most
    EXPECT_EQ(bob.Offset(), 0.f);
}

TEST(Jump, TheJumpButtonLaunchesThePlayerWithItsSoundAndTheLandingEndsIt) {
    rig::resetStatics();
    nh::World world;
    rig::floor(world);
    rig::Player p = rig::player(world);
    p.fpc->m_JumpSound = rig::clip("jump");
    p.fpc->m_LandSound = rig::clip("land");
    // The player is created with its centre at 1.1, which is 0.1 above where a 2 m capsule stands
    // on the floor. It needs this time to settle before it can jump.
    world.runFor(0.5);
    auto* rec = world.system<nh::AudioSystem>().recording();
    // Clearing the record drops whatever played while the player settled, so the counts below
    // belong to the jump alone.
    rec->clear();
    world.system<nh::Input>().scripted().tapKey("space");
    world.runFrames(3);
    EXPECT_TRUE(p.fpc->m_Jumping);
    // m_Jump is the request and m_Jumping the state in the air. The request must be used up by
    // now, or it could start another jump.
    EXPECT_FALSE(p.fpc->m_Jump);
    EXPECT_GT(p.root->transform().position().y, 1.1f);
    EXPECT_EQ(rec->starts("jump").size(), 1u);
    world.runFor(2.0);
    EXPECT_FALSE(p.fpc->m_Jumping);
    EXPECT_EQ(rec->starts("land").size(), 1u);
}

}  // namespace
