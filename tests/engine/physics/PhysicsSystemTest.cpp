#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace nh {
namespace {

SceneObject& wall(World& w, const char* name, const glm::vec3& at) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = {4, 4, 1};
    return o;
}

// Distance along +z from the origin to the first collider, or -1.
float distanceAhead(float maxDistance = 50.f, LayerMask mask = LayerMask::everything()) {
    RaycastHit hit;
    return Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, maxDistance, mask) ? hit.distance : -1.f;
}

TEST(PhysicsSystem, StepsSyncOnlyCollidersWhoseObjectsMovedAndQueriesSeeTheMove) {
    World w;
    PhysicsSystem& physics = w.system<PhysicsSystem>();
    SceneObject& room = w.createObject("Room");
    SceneObject& near = wall(w, "Near", {0, 1, 10});
    SceneObject& far = wall(w, "Far", {0, 1, 30});
    near.setParent(&room, true);
    for (int i = 0; i < 20; ++i) wall(w, "Other", {float(10 + i * 5), 1, 0});
    w.runFrames(3);
    EXPECT_NEAR(distanceAhead(), 9.5f, 1e-3f);

    w.runFrames(3);
    EXPECT_EQ(physics.lastSyncCount(), 0u) << "static colliders that stay put cost no step any work";

    near.transform().setPosition({0, 1, 6});
    w.runFrames(3);  // at least two steps
    EXPECT_EQ(physics.lastSyncCount(), 0u) << "synced once, in the first step after the move";
    EXPECT_NEAR(distanceAhead(), 5.5f, 1e-3f);

    near.transform().setPosition({0, 1, 8});
    physics.syncTransforms();
    EXPECT_EQ(physics.lastSyncCount(), 1u) << "only the moved collider";

    room.transform().setPosition({20, 0, 0});  // takes the near wall out of the ray's way
    w.runFrames(2);
    EXPECT_NEAR(distanceAhead(), 29.5f, 1e-3f) << "moved with its parent";

    far.setLayer(4);
    w.runFrames(2);
    EXPECT_FLOAT_EQ(distanceAhead(50.f, LayerMask::of({0})), -1.f) << "left layer 0";
    EXPECT_NEAR(distanceAhead(50.f, LayerMask::of({4})), 29.5f, 1e-3f);

    // Paused: no step runs, and the first query of a frame syncs what moved.
    w.time().setTimeScale(0.f);
    w.runFrames(3);
    far.transform().setPosition({0, 1, 20});
    EXPECT_NEAR(distanceAhead(), 19.5f, 1e-3f);
    EXPECT_EQ(physics.lastSyncCount(), 1u);
}

TEST(PhysicsSystem, FieldsSetOnAColliderAtRestAreTakenWithItsNextMoveOrAnExplicitSync) {
    World w;
    SceneObject& o = wall(w, "Wall", {0, 1, 10});
    w.runFrames(3);
    auto* box = o.getComponent<BoxCollider>();
    box->size = {4, 4, 3};
    Physics::SyncTransforms();
    EXPECT_NEAR(distanceAhead(), 8.5f, 1e-3f);

    box->center = {0, 0, -1};
    o.transform().setPosition({0, 1, 11});
    w.runFrames(2);
    EXPECT_NEAR(distanceAhead(), 8.5f, 1e-3f) << "moved by 1 and offset by -1";
}

TEST(PhysicsSystem, AColliderOnTheChildOfAFallingBodyFollowsIt) {
    World w;
    SceneObject& floor = w.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {20, 1, 20};
    SceneObject& crate = w.createObject("Crate");
    crate.transform().setPosition({0, 5, 5});  // well inside the floor's edges
    crate.addComponent<BoxCollider>().size = {1, 1, 1};
    crate.addComponent<Rigidbody>();
    SceneObject& lid = w.createObject("Lid");
    lid.setParent(&crate, false);
    lid.transform().setLocalPosition({0, 1.f, 0});  // a little above the crate
    lid.addComponent<BoxCollider>().size = {1, 0.5f, 1};
    w.runFor(1.5);  // landed (it falls 4.5 m in about a second) and settled

    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the crate rests on the floor";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 5}, {0, -1, 0}, hit, 5.f));
    EXPECT_EQ(hit.object, &lid);
    EXPECT_NEAR(hit.point.y, 1.75f, 0.06f) << "the lid sits on the crate where it came to rest";
}

// A body falls asleep after resting for 2 s; asleep or awake, it stays on the floor.
// (A crate whose centre sits right on the floor's edge tips over it: physics.)
TEST(PhysicsSystem, ACrateRestingOnTheFloorStaysOnItLongAfterItFallsAsleep) {
    struct Case {
        const char* name;
        glm::vec3 floorSize;
        float dropHeight;  // of the crate's bottom above the floor
        float z;           // of the crate; the floor is centred on 0
    };
    const Case cases[] = {
        {"set down on a wide floor", {20, 1, 20}, 0.f, 0.f},
        {"dropped onto a wide floor", {20, 1, 20}, 2.f, 0.f},
        {"dropped onto a floor its own size", {1, 1, 1}, 0.5f, 0.f},
        {"dropped with its centre just inside the floor's edge", {20, 1, 20}, 2.f, 9.9f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        SceneObject& floor = w.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = k.floorSize;
        SceneObject& crate = w.createObject("Crate");
        crate.transform().setPosition({0, 0.5f + k.dropHeight, k.z});
        crate.addComponent<BoxCollider>().size = {1, 1, 1};
        crate.addComponent<Rigidbody>();
        for (int second = 1; second <= 10; ++second) {
            w.runFor(1.0);
            if (second < 2) continue;  // landing
            ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "after " << second << " s";
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 3, k.z}, {0, -1, 0}, hit, 5.f));
        EXPECT_EQ(hit.object, &crate) << "a ray from above meets the crate, not the floor";
    }
}

}  // namespace
}  // namespace nh
