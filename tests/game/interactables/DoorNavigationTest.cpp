// The clown and the house's doors: his paths on the navigation mesh follow each
// door's state through the doorway the door carries.
#include "HouseFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/interactables/Door.h"

namespace game {
namespace {

// Two rooms split by a wall across z = 0 with a doorway at x = -0.6..0.6 under a
// 2.1 m lintel; the door in it turns on its hinge at x = -0.6, like the house's.
struct ClownAndDoors : testing::House {
    nh::SceneObject& solid(const char* name, const glm::vec3& at, const glm::vec3& size) {
        nh::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<nh::BoxCollider>().size = size;
        return o;
    }

    Door& door(int id, const std::string& opensFor, const std::string& opensForWhenUnlocked = "") {
        solid("Floor", {0, -0.5f, 0}, {20, 1, 20});
        solid("Wall West", {-5.3f, 1.4f, 0}, {9.4f, 2.8f, 0.2f});
        solid("Wall East", {5.3f, 1.4f, 0}, {9.4f, 2.8f, 0.2f});
        solid("Lintel", {0, 2.45f, 0}, {1.2f, 0.7f, 0.2f});
        nh::SceneObject& o = world.createObject("Door");
        o.setActive(false);
        o.setLayer(21);
        o.transform().setPosition({-0.6f, 0.f, 0.f});
        auto& panel = o.addComponent<nh::BoxCollider>();
        panel.center = {0.6f, 1.05f, 0.f};
        panel.size = {1.2f, 2.1f, 0.1f};
        auto& trigger = o.addComponent<nh::SphereCollider>();
        trigger.isTrigger = true;
        trigger.center = {0.6f, -1.f, 0.f};
        trigger.radius = 1.8f;
        auto& doorway = o.addComponent<nh::NavMeshDoorway>();
        doorway.center = {0.6f, 1.f, 0.f};
        doorway.size = {1.2f, 2.4f, 1.f};
        auto& d = o.addComponent<Door>();
        d._DoorActionType = DoorActionType::LerpRotation;
        d.ToRotation = {0.f, 90.f, 0.f};
        d.ID = id;
        d.tagTarget = opensFor;
        d.tagTargetWhenUnlocked = opensForWhenUnlocked;
        o.setActive(true);

        nh::SceneObject& c = world.createObject("Clown");
        c.setTag("Clown");
        c.transform().setPosition({0.f, 0.9f, -5.f});
        auto& body = c.addComponent<nh::CapsuleCollider>();
        body.isTrigger = true;
        body.radius = 0.3f;
        body.height = 1.8f;
        c.addComponent<nh::Rigidbody>().isKinematic = true;
        clown = &c.addComponent<nh::NavMeshAgent>();
        clown->speed = 2.f;
        clown->baseOffset = 0.9f;
        clown->stoppingDistance = 0.2f;

        nh::NavMesh& nav = world.system<nh::NavMesh>();
        nav.settings.agentRadius = 0.3f;
        nav.settings.agentHeight = 1.8f;
        nav.layers = nh::LayerMask::of({0});
        EXPECT_TRUE(nav.Build());
        EXPECT_TRUE(nav.hasDoorway(doorway)) << "the doorway has polygons of its own";
        world.stepFrame();
        return d;
    }

    // Walks the clown towards a point in the far room for some seconds; true when he got there.
    bool walk(Door& d, double seconds) {
        clown->SetDestination(target);
        for (int i = 0; i < int(seconds * world.simulatedFrameRate()); ++i) {
            world.stepFrame();
            const glm::vec3 p = clown->transform().position();
            if (p.z > -0.1f && !crossed) {
                crossed = true;
                doorOpenWhenCrossing = d.isOpen;
            }
            if (glm::distance(p - glm::vec3(0, 0.9f, 0), target) < 0.3f) return true;
        }
        return false;
    }

    nh::NavMeshAgent* clown = nullptr;
    glm::vec3 target{2.f, 0.f, 5.f};
    bool crossed = false;
    bool doorOpenWhenCrossing = false;
};

TEST_F(ClownAndDoors, NeverReachesATargetBehindALockedDoor) {
    Door& d = door(3, "");
    EXPECT_FALSE(walk(d, 20.0));
    EXPECT_FALSE(crossed);
    EXPECT_FALSE(d.isOpen);
    EXPECT_LT(clown->transform().position().z, -0.3f) << "waiting on his side";
}

TEST_F(ClownAndDoors, AClosedUnlockedDoorOpensForHimAndHeWalksThrough) {
    Door& d = door(-1, "Clown");
    EXPECT_TRUE(walk(d, 15.0));
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(doorOpenWhenCrossing) << "the door opened before he reached it";
}

TEST_F(ClownAndDoors, AClosedUnlockedDoorWithoutATriggerTagBlocksHim) {
    Door& d = door(-1, "");
    EXPECT_FALSE(walk(d, 15.0));
    EXPECT_FALSE(crossed);
}

TEST_F(ClownAndDoors, OnceTheLockOpensHePasses) {
    Door& d = door(3, "");
    ASSERT_FALSE(walk(d, 8.0));
    // The keypad's way: unlock for good, then open.
    d.SetDoorID(-1);
    d.OpenDoor();
    EXPECT_TRUE(walk(d, 15.0));
    EXPECT_TRUE(doorOpenWhenCrossing);
}

TEST_F(ClownAndDoors, APathPlannedThroughAnOpenDoorIsPlannedAgainWhenItCloses) {
    Door& d = door(3, "");
    d.SetDoorID(-1);
    d.OpenDoor();
    world.runFor(1.5);
    d.SetDoorID(3);  // locked again while open
    clown->SetDestination(target);
    ASSERT_EQ(clown->pathStatus(), nh::NavPathStatus::Complete);
    d.CloseDoor();
    world.stepFrame();
    EXPECT_EQ(clown->pathStatus(), nh::NavPathStatus::Partial);
    EXPECT_FALSE(walk(d, 10.0));
    EXPECT_FALSE(crossed);
}

// He waits in the dome (the door is passable for him) past the 3 s close: the door
// that shut on him opens again, so when he walks on he passes an open door.
TEST_F(ClownAndDoors, ADoorThatClosesOnHimWhileHeStaysInItsDomeOpensAgain) {
    Door& d = door(-1, "Clown");
    const glm::vec3 goal = target;
    target = {0.f, 0.f, -1.f};  // in the dome, before the door
    ASSERT_TRUE(walk(d, 10.0));
    ASSERT_TRUE(d.isOpen);
    int closings = 0, shutFrames = 0;  // shut: closed and at rest
    bool wasOpen = true;
    for (int i = 0; i < 8 * 60; ++i) {
        world.stepFrame();
        if (wasOpen && !d.isOpen) ++closings;
        if (!d.isOpen && !d.busy()) ++shutFrames;
        wasOpen = d.isOpen;
    }
    EXPECT_GE(closings, 1) << "it closed 3 s after he came";
    EXPECT_LT(shutFrames, 3) << "and opened again as soon as it had shut";
    target = goal;
    EXPECT_TRUE(walk(d, 15.0));
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(doorOpenWhenCrossing);
}

// A door that opens for him only while unlocked: shut for him while locked; once
// unlocked, opened and closed again, it opens for him like the others.
TEST_F(ClownAndDoors, ALockedDoorOpensForHimOnlyOnceItsLockIsOpen) {
    Door& d = door(3, "", "Clown");
    EXPECT_FALSE(walk(d, 12.0));
    EXPECT_FALSE(crossed);
    EXPECT_FALSE(d.isOpen) << "his arrival in the dome does not open a locked door";
    clown->Warp({0.f, 0.f, -5.f});
    world.runFor(0.5);
    d.SetDoorID(-1);
    d.OpenDoor();
    world.runFor(1.5);
    d.CloseDoor();
    world.runFor(1.5);
    ASSERT_FALSE(d.isOpen);
    EXPECT_TRUE(walk(d, 15.0));
    EXPECT_TRUE(doorOpenWhenCrossing);
}

// Unlocked while he already stands in the dome: it opens for him then.
TEST_F(ClownAndDoors, UnlockingADoorWithHimInItsDomeOpensItForHim) {
    Door& d = door(3, "", "Clown");
    ASSERT_FALSE(walk(d, 12.0));
    d.SetDoorID(-1);
    world.runFor(0.2);
    EXPECT_TRUE(d.isOpen);
    EXPECT_TRUE(walk(d, 15.0));
    EXPECT_TRUE(doorOpenWhenCrossing);
}

}  // namespace
}  // namespace game
