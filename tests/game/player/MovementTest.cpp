/*
 * Checks the first person controller through short simulated walks. Tests write RunAxis and
 * LookMouse, the fields JoyStickHelper fills from touch input, and press the run key or triggers
 * through scripted input. They then compare position, velocity, view angles, recorded sounds,
 * field of view and the pushes given to other bodies. Many first let the player settle on the
 * floor, so that the landing doesn't mix with what is measured. The last test ties the touch
 * controls to the two fields.
 */
#include "engine/input/InputBindings.h"
#include "game/core/GameActions.h"
#include "PlayerRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/JoyStickHelper.h"

#include <cmath>

namespace {

using game::FirstPersonController;

struct Movement : ::testing::Test {
    nh::World world;
    rig::Player p;
    void SetUp() override {
        rig::resetStatics();
        rig::floor(world);
        p = rig::player(world);
        game::GameActions::Define(world.system<nh::InputBindings>());  // Run is Left Shift
    }
    void TearDown() override { rig::resetStatics(); }
    nh::ScriptedInputBackend& input() { return world.system<nh::Input>().scripted(); }
    float yawOf(const nh::SceneObject& o) const { return nh::math::toEuler(o.transform().localRotation()).y; }
    // Signed pitch of the camera, positive looking up.
    float pitchUp() const {
        // The height of a unit forward vector is the sine of the pitch. The clamp matters near
        // straight up, where rounding could push the value past 1 and asin would return NaN.
        const glm::vec3 f = p.camera->transform().forward();
        return glm::degrees(std::asin(glm::clamp(f.y, -1.f, 1.f)));
    }
};

TEST_F(Movement, AnyStickDeflectionWalksAtFullSpeedInItsDirection) {
    world.runFor(0.5);  // settle on the floor
    for (glm::vec2 stick : {glm::vec2(0.f, 0.05f), glm::vec2(0.f, 1.f), glm::vec2(0.3f, 0.f)}) {
        p.fpc->RunAxis = stick;
        world.runFor(0.5);
        const glm::vec3 v = p.controller->velocity();
        // Stick x maps to world x and stick y to world z, because the player has not turned.
        const glm::vec3 dir = glm::normalize(glm::vec3(stick.x, 0.f, stick.y));
        // A deflection of 0.05 must give the same speed as a full one: the stick's length is
        // dropped and its direction is kept.
        EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), p.fpc->m_WalkSpeed, 0.05f) << stick.x << "," << stick.y;
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(v.x, 0.f, v.z)), dir), 1.f, 1e-3f);
    }
}

TEST_F(Movement, HoldingLeftShiftRunsAndReleasingItWalksAgain) {
    world.runFor(0.5);
    p.fpc->RunAxis = {0.f, 1.f};
    input().pressKey("left shift");
    world.runFor(0.5);
    EXPECT_FALSE(p.fpc->m_IsWalking);
    // The mask removes the vertical part, so whatever holds the player to the floor doesn't count
    // as running speed.
    EXPECT_NEAR(glm::length(p.controller->velocity() * glm::vec3(1, 0, 1)), p.fpc->m_RunSpeed, 0.05f);
    input().releaseKey("left shift");
    world.runFor(0.5);
    EXPECT_TRUE(p.fpc->m_IsWalking);
    EXPECT_NEAR(glm::length(p.controller->velocity() * glm::vec3(1, 0, 1)), p.fpc->m_WalkSpeed, 0.05f);
}

TEST_F(Movement, EitherGamepadTriggerRunsToo) {
    world.runFor(0.5);
    p.fpc->RunAxis = {0.f, 1.f};
    // Each trigger is released and walking is checked before the next one, so the second can't
    // pass on a run left over from the first.
    for (const char* trigger : {"left trigger", "right trigger"}) {
        input().push(nh::InputEvent::padDown(trigger));
        world.runFor(0.2);
        EXPECT_FALSE(p.fpc->m_IsWalking) << trigger;
        input().push(nh::InputEvent::padUp(trigger));
        world.runFor(0.2);
        EXPECT_TRUE(p.fpc->m_IsWalking) << trigger;
    }
}

TEST_F(Movement, ADisabledControllerIgnoresStickAndLook) {
    world.runFor(0.5);
    const glm::vec3 at = p.root->transform().position();
    const glm::quat facing = p.root->transform().rotation();
    // Only the component is switched off. The stick and look values are still written, as held
    // fingers would do, and must have no effect.
    p.fpc->setEnabled(false);
    p.fpc->RunAxis = {1.f, 1.f};
    p.fpc->m_MouseLook.LookMouse = {200.f, 50.f};
    world.runFor(0.5);
    EXPECT_LT(glm::length(p.root->transform().position() - at), 1e-3f);
    EXPECT_LT(nh::math::angleBetween(p.root->transform().rotation(), facing), 1e-3f);
}

// The look value counts as pixels for one frame at 0.2 degrees each, so 100 px turn 20 degrees. It
// is cleared after one frame because a second one would add another 20.
TEST_F(Movement, HundredPixelsOfDragTurnTheBodyTwentyDegrees) {
    world.runFrames(2);
    p.fpc->m_MouseLook.LookMouse = {100.f, 0.f};
    world.stepFrame();
    p.fpc->m_MouseLook.LookMouse = {0.f, 0.f};
    world.stepFrame();
    EXPECT_NEAR(yawOf(*p.root), 20.f, 1e-3f);
    EXPECT_NEAR(pitchUp(), 0.f, 1e-3f);  // the camera only turns with the body
}

// One frame asks for 20 degrees, and five more bring the sum to 120, which is held at 90. Twelve
// frames downwards ask for 240 degrees and stop at -90. The tolerance is wider at the limits
// because asin is steep there and turns tiny rounding errors into hundredths of a degree.
TEST_F(Movement, DraggingUpTiltsTheCameraUpButNeverPastNinetyDegrees) {
    world.runFrames(2);
    p.fpc->m_MouseLook.LookMouse = {0.f, 100.f};
    world.stepFrame();
    EXPECT_NEAR(pitchUp(), 20.f, 1e-3f);
    world.runFrames(5);  // 120 degrees more asked for
    EXPECT_NEAR(pitchUp(), 90.f, 0.05f);
    p.fpc->m_MouseLook.LookMouse = {0.f, -100.f};
    world.runFrames(12);
    EXPECT_NEAR(pitchUp(), -90.f, 0.05f);
    EXPECT_NEAR(yawOf(*p.root), 0.f, 1e-3f);
}

TEST_F(Movement, WalkingOffALedgeStartsTheFallFromRest) {
    // A floor that ends at z = 1; the player walks forward over its edge.
    nh::World w;
    // The box is centred at z = -10 and 22 m long, so it spans -21 to 1, and its top is at height
    // 0.
    rig::floor(w, {0.f, -0.5f, -10.f}, {4.f, 1.f, 22.f});
    rig::Player q = rig::player(w);
    w.runFor(0.5);
    ASSERT_TRUE(q.controller->isGrounded());
    q.fpc->RunAxis = {0.f, 1.f};
    std::vector<float> fallSpeeds;
    bool wasGrounded = true;
    // Stops after three airborne frames, or after 120 frames if the player never leaves the floor,
    // which the size check below then reports.
    for (int i = 0; i < 120 && fallSpeeds.size() < 3; ++i) {
        w.stepFrame();
        if (!q.controller->isGrounded()) {
            if (wasGrounded) {
                // On the ground a controller may carry a downward speed to stay in contact. It
                // must be gone in this first airborne frame, or the fall would begin with a jerk.
                EXPECT_EQ(q.fpc->m_MoveDir.y, 0.f);  // the frame it leaves the edge
            }
            fallSpeeds.push_back(q.fpc->m_MoveDir.y);
        }
        wasGrounded = q.controller->isGrounded();
    }
    ASSERT_EQ(fallSpeeds.size(), 3u);
    // From there gravity adds up, physics step by physics step.
    EXPECT_LT(fallSpeeds[2], fallSpeeds[1]);
    // Bounds the second airborne frame by what gravity adds in 0.1 s, so speed gathered before the
    // edge would show up here.
    EXPECT_GT(fallSpeeds[1], -9.81f * q.fpc->m_GravityMultiplier * 0.1f);
}

TEST_F(Movement, LandingPlaysItsSoundAndDelaysTheNextFootstepByHalfAStep) {
    nh::World w;
    rig::floor(w);
    // Starting 3 m up makes sure that there is a real landing, and 2 s are ample for the fall and
    // for standing still afterwards.
    rig::Player q = rig::player(w, {0.f, 3.f, 0.f});
    q.fpc->m_LandSound = rig::clip("land");
    w.runFor(2.0);
    auto* rec = w.system<nh::AudioSystem>().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->starts("land").size(), 1u);
    // Holds although time has passed since the landing, because the step cycle doesn't advance
    // while the player stands.
    EXPECT_FLOAT_EQ(q.fpc->m_NextStep, q.fpc->m_StepCycle + 0.5f);
    EXPECT_TRUE(q.fpc->m_PreviouslyGrounded);
}

TEST_F(Movement, FootstepsPlayOnTheStepCycleAndNeverRepeatTheLastClip) {
    p.fpc->m_FootstepSounds = {rig::clip("s0"), rig::clip("s1"), rig::clip("s2")};
    // The step cycle advances by about 10 per second at walking speed, so an interval of 1 should
    // give some 30 steps in 3 s. The bound of 20 leaves room for the start.
    p.fpc->m_StepInterval = 1.f;
    world.runFor(0.5);
    auto* rec = world.system<nh::AudioSystem>().recording();
    // Drops what was recorded while the player settled, so only sounds of the walk are counted.
    rec->clear();
    p.fpc->RunAxis = {0.f, 1.f};
    world.runFor(3.0);
    std::vector<std::string> played;
    for (auto& e : rec->starts())
        if (e.clip.size() == 2 && e.clip[0] == 's') played.push_back(e.clip);
    // Walking 5 m/s with an interval of 1 gives a step about every 0.1 s.
    EXPECT_GT(played.size(), 20u);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
    // The clip played last is kept at index 0. This is how the controller knows which clip to
    // leave out of the next choice.
    EXPECT_EQ(p.fpc->m_FootstepSounds[0]->name(), played.back());
}

TEST_F(Movement, StandingStillPlaysNoFootstepsEvenWhenPushed) {
    p.fpc->m_FootstepSounds = {rig::clip("s0"), rig::clip("s1")};
    // A very short interval makes the test strict: even a small advance of the step cycle would
    // already play a sound.
    p.fpc->m_StepInterval = 0.1f;
    world.runFor(0.5);
    auto* rec = world.system<nh::AudioSystem>().recording();
    rec->clear();
    // Something else moves the player about; the stick stays released.
    for (int i = 0; i < 30; ++i) {
        // Thirty shifts of 5 cm move the player 1.5 m in all without the stick, so footsteps that
        // followed position instead of input would be heard.
        p.root->transform().translate({0.05f, 0.f, 0.f}, nh::Space::World);
        world.stepFrame();
    }
    EXPECT_TRUE(rec->starts().empty());
}

TEST_F(Movement, WalkingIntoABodyPushesItWithATenthOfTheVelocity) {
    auto& ball = world.createObject("Ball");
    ball.transform().setLocalPosition({0.f, 0.5f, 2.f});
    ball.addComponent<nh::SphereCollider>().radius = 0.5f;
    auto& body = ball.addComponent<nh::Rigidbody>();
    body.mass = 1.f;
    auto& wall = world.createObject("Crate");
    wall.transform().setLocalPosition({3.f, 0.5f, 0.f});
    wall.addComponent<nh::BoxCollider>();
    auto& fixedBody = wall.addComponent<nh::Rigidbody>();
    fixedBody.isKinematic = true;

    world.runFor(0.5);
    p.fpc->RunAxis = {0.f, 1.f};
    // The near side of the ball is 1.5 m from the start, and at about 5 m/s the player reaches it
    // well within this half second.
    world.runFor(0.5);
    EXPECT_GT(body.velocity().z, 0.1f);
    p.fpc->RunAxis = {1.f, 0.f};
    world.runFor(1.0);
    EXPECT_NEAR(wall.transform().position().x, 3.f, 1e-4f);  // a kinematic body is not pushed
}

// A crate touched while standing: the first move into it is blocked, so the
// controller's last velocity is zero and a push with it would never move the crate.
TEST_F(Movement, WalkingHeadOnIntoACrateFromStandingPushesItAlong) {
    world.runFor(0.5);
    const float playerFront = p.root->transform().position().z + p.controller->radius;
    auto& crate = world.createObject("Crate");
    // The crate is 1 m deep, so its near face is 9 cm in front of the player. That leaves no
    // run-up in which the controller could gain speed.
    crate.transform().setLocalPosition({0.f, 0.5f, playerFront + 0.5f + 0.09f});
    crate.addComponent<nh::BoxCollider>();
    crate.addComponent<nh::Rigidbody>().mass = 1.f;
    world.runFor(0.3);
    const float before = crate.transform().position().z;
    p.fpc->RunAxis = {0.f, 1.f};
    world.runFor(1.0);
    EXPECT_GT(crate.transform().position().z, before + 0.5f);
    // playerFront minus the radius is where the player's centre stood, so this asks for half a
    // metre of real progress.
    EXPECT_GT(p.root->transform().position().z, playerFront - p.controller->radius + 0.5f) << "the player follows it";
}

// Hands the controller a made-up hit for each case instead of walking into a crate. The world
// isn't stepped between the two velocity readings, so gravity can't add to the measured change.
TEST_F(Movement, APushIsATenthOfTheMoveMadeAtTheContactUnlessOnlyStandingOnIt) {
    world.runFor(0.5);
    p.fpc->RunAxis = {0.f, 1.f};
    world.runFor(0.5);
    const glm::vec3 v = p.controller->velocity();
    ASSERT_GT(v.z, 1.f);
    struct Case {
        nh::CollisionFlags lastMove;
        bool kinematic;
        bool pushed;
    };
    int n = 0;
    for (const Case& c : {Case{nh::CollisionFlags::Sides, false, true},
                          Case{nh::CollisionFlags::Below | nh::CollisionFlags::Sides, false, true},
                          Case{nh::CollisionFlags::Below, false, false}, Case{nh::CollisionFlags::Sides, true, false}}) {
        auto& crate = world.createObject("Crate" + std::to_string(n));
        // Crates stand 3 m apart, high up and away from the player, so none touches anything. The
        // count goes up here, so failure messages number the cases from 1.
        crate.transform().setLocalPosition({10.f + 3.f * float(n++), 5.f, 10.f});
        auto& box = crate.addComponent<nh::BoxCollider>();
        auto& body = crate.addComponent<nh::Rigidbody>();
        body.mass = 2.f;
        body.isKinematic = c.kinematic;
        nh::Physics::SyncTransforms();
        const glm::vec3 before = body.velocity();
        nh::ControllerHit hit;
        hit.controller = p.controller;
        hit.collider = &box;
        hit.object = &crate;
        // A push at the crate's centre gives no spin, so the whole impulse shows in the linear
        // velocity.
        hit.point = crate.transform().position();
        hit.moveVelocity = v;
        p.fpc->m_CollisionFlags = c.lastMove;
        p.fpc->onControllerHit(hit);
        // The push is an impulse, so the mass divides it. With a move of 5 m/s and a mass of 2 the
        // change is 5 * 0.1 / 2 = 0.25 m/s.
        const glm::vec3 change = body.velocity() - before;
        if (c.pushed)
            EXPECT_LT(glm::length(change - v * 0.1f / 2.f), 1e-3f) << n;
        else
            EXPECT_LT(glm::length(change), 1e-6f) << n;
    }
}

TEST_F(Movement, TheFieldOfViewKicksUpWhenRunningStartsAndBackWhenItStops) {
    world.runFor(0.5);
    const float original = p.camera->fieldOfView;
    p.fpc->RunAxis = {0.f, 1.f};
    // Walking comes first, so that the key press is a change from walking to running, which is
    // what sets off the kick.
    world.runFor(0.2);
    input().pressKey("left shift");
    world.runFor(1.5);
    EXPECT_NEAR(p.camera->fieldOfView, original + p.fpc->m_FovKick.FOVIncrease, 0.05f);
    input().releaseKey("left shift");
    world.runFor(1.5);
    // Compared almost exactly, unlike the widened value above: the way back must end on the
    // original, or repeated runs would let the view drift.
    EXPECT_FLOAT_EQ(p.camera->fieldOfView, original);
}

TEST(FirstPersonControllerStart, StopsWithTheKickErrorsWhenCameraOrCurveIsMissing) {
    struct Case {
        bool camera, curve;
        const char* error;
    };
    // Each case leaves out one of the two things the kick needs and expects the error for that
    // one. The player is built by hand so that a part can be missing.
    for (const Case& c : {Case{false, true, game::FOVKick::kNoCamera}, Case{true, false, game::FOVKick::kNoCurve}}) {
        nh::World world;
        rig::floor(world);
        auto& o = world.createObject("Player");
        o.transform().setLocalPosition({0.f, 1.f, 0.f});
        o.addComponent<nh::CharacterController>();
        if (c.camera) world.createObject("Camera", &o).addComponent<nh::Camera>();
        auto& fpc = o.addComponent<FirstPersonController>();
        if (c.curve) fpc.m_FovKick.IncreaseCurve = nh::math::AnimationCurve::smooth({{0.f, 0.f}, {1.f, 1.f}});
        nh::LogCapture log;
        // With the stick held forward, a controller that kept running after the failed start would
        // show up as movement along z.
        fpc.RunAxis = {0.f, 1.f};
        world.runFor(0.5);
        EXPECT_TRUE(log.contains(c.error));
        EXPECT_TRUE(fpc.setupFailed());
        EXPECT_FALSE(fpc.m_AudioSource);
        EXPECT_NEAR(o.transform().position().z, 0.f, 1e-4f);  // no half-started controller walks off
    }
}

// The fixture's player has no helper, so it is added here and must find the joystick and the touch
// field itself. A finger 50 px right of the stick's centre gives 0.5, and the other finger's move
// from 900 to 930 gives a drag of 30.
TEST_F(Movement, JoyStickHelperCopiesStickAndDragEveryFrameFromTheFrameAfterItStarts) {
    rig::Screen s = rig::screen(world);
    auto& helper = p.root->addComponent<game::JoyStickHelper>();
    EXPECT_EQ(helper.FixedJoystick.get(), s.joystick);
    EXPECT_EQ(helper.FixedTouchField.get(), s.touchField);
    // A finger holds the stick to the right of its centre and another drags the field.
    input().beginTouch(1, {150.f + 50.f, 150.f});
    input().beginTouch(2, {900.f, 300.f});
    input().moveTouch(2, {930.f, 300.f}, 1);
    world.stepFrame();  // presses land; the helper starts its tick
    EXPECT_EQ(p.fpc->RunAxis, glm::vec2(0.f));
    world.stepFrame();
    EXPECT_NEAR(p.fpc->RunAxis.x, 0.5f, 1e-4f);
    EXPECT_EQ(p.fpc->m_MouseLook.LookMouse, glm::vec2(30.f, 0.f));
}

}  // namespace
