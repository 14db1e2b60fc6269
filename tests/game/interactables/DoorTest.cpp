/*
 * Drives a door through taps, direct calls and trigger arrivals in a simulated level, and checks
 * its pose, collider, lock, actions and sounds after a known number of frames. The Doors fixture
 * builds a door inactive, fills in its fields and then activates it; DoorTrigger adds a trigger
 * volume and visitors that are moved in and out of it. An accepted request changes isOpen at once,
 * but the movement only advances as frames are stepped, so the tests step or settle before they
 * look at a pose. The last test covers the separate OpenDoor swing in a world without the fixture.
 */
#include "HouseFixture.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/interactables/Door.h"
#include "game/interactables/OpenDoor.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// At 64 frames a second a frame is exactly 1/64 s, so a door's elapsed time
// adds up without rounding and its last step is predictable.
struct Doors : testing::House {
    Doors() { world.setSimulatedFrameRate(64); }

    // A door whose fields are set before it is created, as a scene sets them.
    Door& door(DoorActionType type, float duration = 1.f, int id = -1) {
        nh::SceneObject& o = world.createObject("Door");
        o.setActive(false);
        o.transform().setLocalPosition({2.f, 0.f, 0.f});
        o.transform().setLocalEulerAngles({0.f, 30.f, 0.f});
        box = &o.addComponent<nh::BoxCollider>();
        auto& d = o.addComponent<Door>();
        d._DoorActionType = type;
        d.LerpDuration = duration;
        // From the start yaw of 30 this is a swing of 90 degrees. The position target lies one
        // unit along z from the start, so a moving door's z reads directly as the fraction of the
        // way it has gone.
        d.ToRotation = {0.f, 120.f, 0.f};
        d.ToPosition = {2.f, 0.f, 1.f};
        d.ID = id;
        // Half a second each: a locked sound is still playing when a test taps again 0.2 s later,
        // and is over after another 0.5 s.
        d.OpenSound = testing::clip("door_open", 0.5f);
        d.CloseSound = testing::clip("door_close", 0.5f);
        d.LockedSound = testing::clip("door_locked", 0.5f);
        o.setActive(true);
        world.stepFrame();
        return d;
    }
    float yaw(const Door& d) const { return d.transform().localEulerAngles().y; }
    // Runs frames until the door is idle again (at most 10 s).
    void settle(const Door& d) {
        // This step is unconditional because busy() is still false right after Interact(); with
        // the loop alone, settle() would return before the movement had begun.
        world.stepFrame();
        for (int i = 0; i < 640 && d.busy(); ++i) world.stepFrame();
    }

    // Collider of the door that door() built last. It stays null in a test that builds its own
    // door.
    nh::BoxCollider* box = nullptr;
};

TEST_F(Doors, CreationTakesTheStartPoseAndAddsASourceAtTheDoorsVolume) {
    Door& d = door(DoorActionType::LerpRotation);
    EXPECT_EQ(d.FromPosition, glm::vec3(2.f, 0.f, 0.f));
    EXPECT_NEAR(d.FromRotation.y, 30.f, 1e-3f);
    ASSERT_NE(d.source(), nullptr);
    EXPECT_FLOAT_EQ(d.source()->volume, 1.f);
    // The fixture never hands the collider to the door, so the door must have found it on its own
    // object.
    EXPECT_EQ(d.collider(), box);
}

TEST_F(Doors, AnUnlockedDoorOpensOnTheFirstTapAndClosesOnTheSecond) {
    Door& d = door(DoorActionType::LerpRotation);
    d.Interact();
    EXPECT_TRUE(d.isOpen);
    EXPECT_FALSE(box->enabled()) << "the collider is off from the start of the movement";
    EXPECT_FALSE(d.busy()) << "the busy flag comes with the routine's first step";
    world.stepFrame();
    EXPECT_TRUE(d.busy());
    EXPECT_NEAR(yaw(d), 30.f, 1e-3f) << "the first step shows the start pose";
    // The steps show e = 0, 1/64, 2/64 and so on. When e reaches 1 the routine ends without
    // writing another pose, so 63/64 is the last one seen.
    settle(d);
    EXPECT_TRUE(box->enabled());
    // The last step was at e = 63/64: the door rests one frame short of the end.
    const glm::quat expected =
        nh::math::nlerp(nh::math::fromEuler({0.f, 30.f, 0.f}), nh::math::fromEuler({0.f, 120.f, 0.f}), 63.f / 64.f);
    EXPECT_LT(nh::math::angleBetween(d.transform().localRotation(), expected), 0.01f);
    // With nlerp the last 64th of a 90 degree swing is about 1.27 degrees, so a door that snapped
    // to its target at the end would fail here.
    EXPECT_GT(nh::math::angleBetween(d.transform().localRotation(), nh::math::fromEuler({0.f, 120.f, 0.f})), 1.f);

    d.Interact();
    EXPECT_FALSE(d.isOpen);
    // The door rested a little short of 120 degrees, so the first closing step moves it onto the
    // full open pose before it turns back.
    world.stepFrame();
    EXPECT_NEAR(yaw(d), 120.f, 1e-3f) << "closing starts from the open pose";
    settle(d);
    const glm::quat closed =
        nh::math::nlerp(nh::math::fromEuler({0.f, 120.f, 0.f}), nh::math::fromEuler({0.f, 30.f, 0.f}), 63.f / 64.f);
    EXPECT_LT(nh::math::angleBetween(d.transform().localRotation(), closed), 0.01f);
    world.stepFrame();
    EXPECT_EQ(played("door_open"), 1);
    EXPECT_EQ(played("door_close"), 1);
}

TEST_F(Doors, RequestsWhileMovingAreIgnored) {
    Door& d = door(DoorActionType::LerpPosition);
    testing::Counter closed;
    closed.attach(d.OnClose);
    d.Interact();
    world.runFor(0.5);
    ASSERT_TRUE(d.busy());
    // Closing is tried both as a tap and as a direct call. Neither may be remembered for later:
    // after settling, the door must still rest at the open end, with z at 63/64.
    d.Interact();
    d.CloseDoor();
    EXPECT_TRUE(d.isOpen);
    EXPECT_EQ(closed.n, 0);
    settle(d);
    EXPECT_NEAR(d.transform().localPosition().z, 63.f / 64.f, 1e-4f);
}

TEST_F(Doors, ALockedDoorOpensWithItsItemUsesItUpAndStaysUnlocked) {
    Door& d = door(DoorActionType::LerpRotation, 1.f, 3);
    inventory->ChangeCurrentItem(3);
    d.Interact();
    EXPECT_TRUE(d.isOpen);
    EXPECT_EQ(removed(), 3);
    // An ID of -1 means no lock. The door reports the item as removed but leaves the current item
    // alone, which is why current() is still 3 below.
    EXPECT_EQ(d.ID, -1);
    EXPECT_EQ(current(), 3);
    settle(d);
    // With the item out of hand, the next two taps (one closing, one opening) can only work if the
    // door has stopped asking for it.
    inventory->ChangeCurrentItem(-1);
    d.Interact();
    settle(d);
    d.Interact();
    EXPECT_TRUE(d.isOpen) << "no item needed any more";
}

TEST_F(Doors, TheRightItemDuringAClosingUnlocksTheDoorForTheNextTry) {
    Door& d = door(DoorActionType::LerpPosition, 1.f, 2);
    // The direct call opens the door without the item and leaves ID at 2, so the tap during the
    // closing still finds a lock to undo.
    d.OpenDoor();  // opened by the keypad or a trigger, for example
    settle(d);
    d.CloseDoor();
    world.runFor(0.25);
    inventory->ChangeCurrentItem(2);
    d.Interact();
    EXPECT_FALSE(d.isOpen) << "the closing still runs";
    EXPECT_EQ(d.ID, -1);
    EXPECT_EQ(removed(), 2);
    settle(d);
    inventory->ChangeCurrentItem(-1);
    d.Interact();
    EXPECT_TRUE(d.isOpen);
}

TEST_F(Doors, TheLockedReactionNeverStacksTheLockedSound) {
    Door& d = door(DoorActionType::LerpRotation, 1.f, 3);
    testing::Counter locked;
    locked.attach(d.OnLocked);
    d.Interact();
    world.stepFrame();
    EXPECT_EQ(message(), "The door is locked");
    EXPECT_FALSE(d.isOpen);
    // Only 0.2 s of the 0.5 s sound have passed, so the second tap runs OnLocked and shows the
    // message again but must not start the sound again. The 0.5 s further down take the source
    // past its end.
    world.runFor(0.2);
    d.Interact();  // the locked sound still plays
    world.stepFrame();
    EXPECT_EQ(played("door_locked"), 1);
    EXPECT_EQ(locked.n, 2);
    EXPECT_EQ(message(), "The door is locked");
    world.runFor(0.5);
    d.Interact();
    world.stepFrame();
    EXPECT_EQ(played("door_locked"), 2) << "a quiet source plays it again";
    world.runFor(5.1);
    EXPECT_FALSE(messageShown());
}

TEST_F(Doors, ADurationOfZeroOrLessEndsAtOnceWithoutMoving) {
    for (float duration : {0.f, -1.f}) {
        Door& d = door(DoorActionType::LerpPositionRotation, duration);
        d.Interact();
        // With a duration of 0 or -1 there is no step to show. This frame only lets the routine
        // finish and switch the collider back on, so the pose stays where it started.
        world.stepFrame();
        EXPECT_TRUE(d.isOpen);
        EXPECT_FALSE(d.busy());
        EXPECT_TRUE(box->enabled());
        EXPECT_EQ(d.transform().localPosition(), glm::vec3(2.f, 0.f, 0.f));
        EXPECT_NEAR(yaw(d), 30.f, 1e-3f);
        d.Interact();
        EXPECT_FALSE(d.isOpen) << "it counts as open at once, so it closes at once";
        world.destroy(d.object());
    }
}

TEST_F(Doors, ADoorThatStartsOpenClosesFromTheToPoseToItsStartPose) {
    nh::SceneObject& o = world.createObject("Door");
    o.setActive(false);
    o.transform().setLocalPosition({0.f, 0.f, 5.f});
    auto& d = o.addComponent<Door>();
    d._DoorActionType = DoorActionType::LerpPosition;
    d.isOpen = true;
    d.FromPosition = {9.f, 9.f, 9.f};  // the scene's value is never used
    d.ToPosition = {0.f, 0.f, 4.f};
    o.setActive(true);
    world.stepFrame();
    d.Interact();
    EXPECT_FALSE(d.isOpen);
    world.stepFrame();
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.f, 0.f, 4.f));
    settle(d);
    // Closing runs from z = 4 back to the start at z = 5, and its last step at 63/64 leaves the
    // door at about 4.984.
    EXPECT_NEAR(o.transform().localPosition().z, 4.f + 63.f / 64.f, 1e-4f);
}

TEST_F(Doors, OnlyRotationMovementsRunOnOpenComplete) {
    const struct {
        DoorActionType type;
        // Expected runs over one opening and one closing together; 2 therefore means that the
        // action also runs when a closing ends.
        int completes;
    } cases[] = {{DoorActionType::Animation, 0},
                 {DoorActionType::LerpPosition, 0},
                 {DoorActionType::LerpRotation, 2},
                 {DoorActionType::LerpPositionRotation, 2}};
    for (const auto& c : cases) {
        Door& d = door(c.type, 0.5f);
        testing::Counter complete, opened, closed;
        complete.attach(d.OnOpenComplete);
        opened.attach(d.OnOpen);
        closed.attach(d.OnClose);
        int colliderOnWhenComplete = 0;
        // Adds 1 only if the collider is already back on and the door idle at the moment the
        // action runs. For the combined type, that requires the position part to be over before
        // the rotation part reports completion.
        d.OnOpenComplete.addListener([&] { colliderOnWhenComplete += box->enabled() && !d.busy(); });
        d.Interact();
        settle(d);
        d.Interact();
        settle(d);
        EXPECT_EQ(complete.n, c.completes) << "type " << int(c.type);
        EXPECT_EQ(colliderOnWhenComplete, c.completes) << "the position routine finished first";
        EXPECT_EQ(opened.n, 1);
        EXPECT_EQ(closed.n, 1);
        if (c.type == DoorActionType::Animation) {
            EXPECT_FALSE(box->enabled()) << "nothing switches it back on";
        }
        world.destroy(d.object());
    }
}

// The door's trigger volume, and a kinematic visitor walked into it.
struct DoorTrigger : Doors {
    Door& triggerDoor(int id, float duration = 1.f) {
        Door& d = door(DoorActionType::LerpRotation, duration, id);
        auto& volume = d.object().addComponent<nh::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 1.5f;
        // The tag is set after the door has started, so the door has to read it when something
        // arrives, not once at creation.
        d.tagTarget = "Clown";
        return d;
    }
    nh::SceneObject& visitor(const char* tag) {
        nh::SceneObject& o = world.createObject(std::string("Visitor") + tag);
        o.setTag(tag);
        o.transform().setPosition({20.f, 0.f, 0.f});
        o.addComponent<nh::BoxCollider>();
        o.addComponent<nh::Rigidbody>().isKinematic = true;
        // Physics gets time to see the visitor well outside the 1.5 m volume, so that the later
        // jump to the door counts as an arrival.
        world.runFor(0.1);
        return o;
    }
    void walkIn(nh::SceneObject& o) {
        o.transform().setPosition({2.f, 0.f, 0.f});
        world.runFor(0.1);
    }
    void walkOut(nh::SceneObject& o) {
        o.transform().setPosition({20.f, 0.f, 0.f});
        world.runFor(0.1);
    }
};

TEST_F(DoorTrigger, ATaggedArrivalOpensEvenALockedDoorAndItClosesThreeSecondsLater) {
    Door& d = triggerDoor(4);
    nh::SceneObject& clown = visitor("Clown");
    walkIn(clown);
    EXPECT_TRUE(d.isOpen);
    EXPECT_EQ(d.ID, 4) << "the lock is neither consulted nor changed";
    walkOut(clown);  // leaving does nothing
    EXPECT_TRUE(d.isOpen);
    // Walking in and out took about 0.2 s, so this ends roughly 2.9 s after the arrival and the
    // next 0.2 s cross the three second mark.
    world.runFor(2.7);
    EXPECT_TRUE(d.isOpen);
    world.runFor(0.2);
    EXPECT_FALSE(d.isOpen);
    // Tapped with the wrong item while it closes: the locked reaction.
    d.Interact();
    EXPECT_EQ(message(), "The door is locked");
}

TEST_F(DoorTrigger, OtherTagsAndArrivalsAtAnOpenDoorDoNothing) {
    Door& d = triggerDoor(-1);
    nh::SceneObject& player = visitor("Player");
    walkIn(player);
    EXPECT_FALSE(d.isOpen);
    d.Interact();
    settle(d);
    testing::Counter opened;
    opened.attach(d.OnOpen);
    nh::SceneObject& clown = visitor("Clown");
    walkIn(clown);
    // Longer than the three seconds after which a triggered opening closes, so a close scheduled
    // by this arrival would have shown.
    world.runFor(4.0);
    EXPECT_EQ(opened.n, 0);
    EXPECT_TRUE(d.isOpen) << "no close was scheduled";
}

TEST_F(DoorTrigger, AMovementLongerThanThreeSecondsKeepsTheDoorOpen) {
    Door& d = triggerDoor(-1, 4.f);
    walkIn(visitor("Clown"));
    // The close comes after 3 s, while the 4 s movement still runs, and is dropped. At 6 s the
    // door has long been idle, which shows that the close is not tried again.
    world.runFor(6.0);
    EXPECT_TRUE(d.isOpen) << "the close came while the door still moved";
}

TEST(OpenDoorSwing, CoversAFractionOfTheRemainingAngleEachFrame) {
    nh::World world;
    world.createScene("Level");
    nh::SceneObject& o = world.createObject("Gate");
    o.transform().setEulerAngles({0.f, 180.f, 0.f});
    auto& swing = o.addComponent<OpenDoor>();
    world.stepFrame();
    EXPECT_NEAR(swing.openRot.y, 90.f, 1e-3f);
    swing.open = true;
    world.stepFrame();
    // This world runs at 60 frames a second. The first frame covers 3/60 of the remaining 90
    // degrees, that is 4.5, and gives 175.5. Each frame leaves 95% of the rest, so 5 s later far
    // less than 0.01 degrees remain.
    EXPECT_NEAR(o.transform().eulerAngles().y, 180.f - 90.f * 3.f / 60.f, 0.01f);
    world.runFor(5.0);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.f, 0.01f);
    swing.open = false;
    world.runFor(5.0);
    EXPECT_NEAR(o.transform().eulerAngles().y, 180.f, 0.01f);
}

}  // namespace
}  // namespace game
