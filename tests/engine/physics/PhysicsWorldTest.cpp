/*
 * Drives PhysicsWorld directly through descriptors and handles, without scene objects. A test
 * fills a ColliderDesc, often with the helpers, creates colliders from it, then changes them by
 * handle and either steps the world or casts and overlaps against it. Queries must reflect changes
 * at once, while motion and new trigger pairs need a step. Trigger events are read from the
 * world's own list, which the tests clear themselves so that one event is not counted twice.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace nh {
namespace {

// In seconds, so 50 steps make one simulated second.
constexpr float kStep = 0.02f;

// Takes half extents: a half depth of 0.5 at z = 5 puts the near face at 4.5. No body kind is set,
// which leaves the collider static.
ColliderDesc boxAt(const glm::vec3& position, const glm::vec3& half, int layer = 0) {
    ColliderDesc d;
    d.shape = ShapeDesc::box(half);
    d.position = position;
    d.layer = layer;
    return d;
}

// Static like the box it starts from, so it reports events only for a partner that has a body.
ColliderDesc triggerAt(const glm::vec3& position, const glm::vec3& half, int layer = 0) {
    ColliderDesc d = boxAt(position, half, layer);
    d.isTrigger = true;
    return d;
}

// Kinematic, so it can form trigger pairs with static volumes, yet it goes only where setPose puts
// it.
ColliderDesc kinematicSphereAt(const glm::vec3& position, float radius = 0.25f) {
    ColliderDesc d;
    d.shape = ShapeDesc::sphere(radius);
    d.position = position;
    d.body = BodyKind::Kinematic;
    return d;
}

struct EventLog {
    int enters = 0;
    int leaves = 0;
};

// Counts one pair in fixed roles; an event with trigger and other swapped is left out. The list is
// only read, so calling this again before a clear counts the same events again.
EventLog countEvents(const PhysicsWorld& w, ColliderHandle trigger, ColliderHandle other) {
    EventLog log;
    for (const TriggerEvent& e : w.triggerEvents()) {
        if (e.trigger != trigger || e.other != other) continue;
        (e.kind == TriggerEvent::Kind::Enter ? log.enters : log.leaves)++;
    }
    return log;
}

TEST(PhysicsWorld, RayReportsTheNearestHitWithPointNormalAndDistance) {
    PhysicsWorld w;
    int tagNear = 1, tagFar = 2;
    ColliderDesc nearDesc = boxAt({0, 0, 5}, {1, 1, 0.5f});
    nearDesc.user = &tagNear;
    ColliderDesc farDesc = boxAt({0, 0, 10}, {1, 1, 0.5f});
    farDesc.user = &tagFar;
    const ColliderHandle nearBox = w.createCollider(nearDesc);
    w.createCollider(farDesc);

    // The direction has length 2, yet the distance must come back in world units: 5 - 0.5 = 4.5,
    // not half of that.
    const auto hit = w.raycast({0, 0, 0}, {0, 0, 2}, 100.f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearBox);
    EXPECT_EQ(hit->user, &tagNear);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);

    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "the ray stops at its length";
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 100.f)) << "no direction, no hit";
}

TEST(PhysicsWorld, RayPassesThroughCollidersOnLayersOutsideTheMask) {
    PhysicsWorld w;
    const ColliderHandle blocker = w.createCollider(boxAt({0, 0, 2}, {2, 2, 0.1f}, 5));
    const ColliderHandle target = w.createCollider(boxAt({0, 0, 4}, {0.5f, 0.5f, 0.5f}, 21));

    const auto masked = w.raycast({0, 0, 0}, {0, 0, 1}, 10.f, LayerMask::of({21}));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider, target);

    const auto all = w.raycast({0, 0, 0}, {0, 0, 1}, 10.f);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->collider, blocker);

    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f, LayerMask::of({3})));

    // A collider moved to another layer leaves the mask at once.
    w.setLayer(target, 3);
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f, LayerMask::of({21})));
    // The mask follows the new layer with no step between the change and the query.
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f, LayerMask::of({3}))->collider, target);
}

TEST(PhysicsWorld, RayHitsTriggersUnlessAskedToIgnoreThem) {
    PhysicsWorld w;
    // The trigger's near face is at 1.5 and the wall's at 5.5, so the wall is reported only if the
    // trigger is skipped.
    const ColliderHandle trigger = w.createCollider(triggerAt({0, 0, 2}, {1, 1, 0.5f}));
    const ColliderHandle wall = w.createCollider(boxAt({0, 0, 6}, {1, 1, 0.5f}));
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f)->collider, trigger);
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f, LayerMask::everything(), QueryTriggers::Ignore)->collider, wall);
}

TEST(PhysicsWorld, QueriesDoNotReportTheColliderTheyStartInside) {
    PhysicsWorld w;
    // Both casts start at the capsule's centre. The cast sphere's radius of 0.4 is smaller than
    // the capsule's 0.5, so it begins wholly inside.
    const ColliderHandle body = w.createCollider({ShapeDesc::capsule(0.5f, 2.f), {0, 1, 0}});
    const ColliderHandle floor = w.createCollider(boxAt({0, -0.5f, 0}, {10, 0.5f, 10}));

    const auto ray = w.raycast({0, 1, 0}, {0, -1, 0}, 5.f);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider, floor);
    const auto sphere = w.sphereCast({0, 1, 0}, 0.4f, {0, -1, 0}, 5.f);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->collider, floor);
    EXPECT_NE(sphere->collider, body);
}

TEST(PhysicsWorld, SphereCastDownFindsTheGroundAndItsSlope) {
    PhysicsWorld w;
    const glm::quat tilt = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 0, 1));
    ColliderDesc ramp = boxAt({0, 0, 0}, {5, 0.5f, 5});
    ramp.rotation = tilt;
    const ColliderHandle ground = w.createCollider(ramp);
    // Lies between the start and the ramp, spanning y = 1.0 to 1.4, so the cast reaches the ramp
    // only by ignoring triggers.
    w.createCollider(triggerAt({0, 1.2f, 0}, {2, 0.2f, 2}));

    const auto hit = w.sphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 5.f, LayerMask::everything(), QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    const glm::vec3 up = tilt * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(hit->normal, up), 1.f, 1e-3f);
    // The sphere centre stops one radius above the tilted top face.
    const float expected = 3.f - (0.5f + 0.5f) / up.y;
    // up.y is cos 30°, about 0.866. The half thickness and the radius add up to 1 along the
    // normal, which is 1 / 0.866 = 1.155 measured vertically, so the distance is about 1.845.
    EXPECT_NEAR(hit->distance, expected, 0.01f);

    EXPECT_FALSE(w.sphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 0.5f, LayerMask::everything(), QueryTriggers::Ignore))
        << "the ground lies beyond the cast's length";
}

TEST(PhysicsWorld, OverlapsFindCollidersInsideTheVolumeOnTheMaskOnly) {
    PhysicsWorld w;
    const ColliderHandle a = w.createCollider(boxAt({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
    const ColliderHandle b = w.createCollider(boxAt({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, 2));
    w.createCollider(boxAt({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
    const ColliderHandle t = w.createCollider(triggerAt({0, 1.2f, 0}, {0.5f, 0.5f, 0.5f}, 1));

    std::vector<ColliderHandle> found;
    // The sphere covers x = 0.1 to 1.1 and so meets a, which ends at 0.5, and b, which starts at
    // 0.7. The trigger's nearest edge is about 0.86 away, outside the radius.
    EXPECT_EQ(w.overlapSphere({0.6f, 0, 0}, 0.5f, found), 2u);
    // Comparing vectors also fixes the order of the results, here the order of creation.
    EXPECT_EQ(found, (std::vector<ColliderHandle>{a, b}));

    found.clear();
    EXPECT_EQ(w.overlapSphere({0.6f, 0, 0}, 0.5f, found, LayerMask::of({2})), 1u);
    EXPECT_EQ(found, std::vector<ColliderHandle>{b});

    found.clear();
    // The box takes half extents and covers y = 0.3 to 0.9, reaching both a's top at 0.5 and the
    // trigger's bottom at 0.7.
    w.overlapBox({0, 0.6f, 0}, {0.3f, 0.3f, 0.3f}, glm::quat(1, 0, 0, 0), found);
    EXPECT_EQ(found, (std::vector<ColliderHandle>{a, t}));
    found.clear();
    w.overlapBox({0, 0.6f, 0}, {0.3f, 0.3f, 0.3f}, glm::quat(1, 0, 0, 0), found, LayerMask::everything(), QueryTriggers::Ignore);
    EXPECT_EQ(found, std::vector<ColliderHandle>{a});
}

TEST(PhysicsWorld, TriggerReportsEnterAndLeaveOncePerPair) {
    PhysicsWorld w;
    const ColliderHandle trigger = w.createCollider(triggerAt({0, 0, 0}, {1, 1, 1}));
    const ColliderHandle second = w.createCollider(triggerAt({0.5f, 0, 0}, {1, 1, 1}));
    const ColliderHandle mover = w.createCollider(kinematicSphereAt({-3, 0, 0}));

    EventLog first, other;
    int steps = 0;
    // The sphere of radius 0.25 meets the first volume at about x = -1.25 and leaves it at 1.25;
    // for the second it is -0.75 and 1.75. The sweep therefore starts and ends clear of both.
    for (float x = -3.f; x <= 3.f; x += 0.05f, ++steps) {
        w.setPose(mover, {x, 0, 0}, glm::quat(1, 0, 0, 0));
        w.step(kStep);
        // Counted before the clear below, so each step adds only its own events to the totals.
        const EventLog a = countEvents(w, trigger, mover), b = countEvents(w, second, mover);
        first.enters += a.enters, first.leaves += a.leaves;
        other.enters += b.enters, other.leaves += b.leaves;
        w.clearTriggerEvents();
    }
    // Guards against a sweep of too few steps, in which a repeated enter could go unnoticed.
    ASSERT_GT(steps, 100);
    EXPECT_EQ(first.enters, 1);
    EXPECT_EQ(first.leaves, 1);
    EXPECT_EQ(other.enters, 1);
    EXPECT_EQ(other.leaves, 1);
}

TEST(PhysicsWorld, TwoStaticCollidersNeverMakeATriggerPair) {
    PhysicsWorld w;
    w.createCollider(triggerAt({0, 0, 0}, {1, 1, 1}));
    w.createCollider(boxAt({0, -1, 0}, {5, 0.5f, 5}));  // the floor the volume rests in
    w.createCollider(triggerAt({0.5f, 0, 0}, {1, 1, 1}));
    // The three colliders overlap from the first step, so the empty list comes from the pairing
    // rule and not from distance.
    for (int i = 0; i < 5; ++i) w.step(kStep);
    EXPECT_TRUE(w.triggerEvents().empty());
}

// A pair whose sides rest keeps its contacts between steps; a move of either side,
// however long they rested, is seen at the next step. The box's corner comes into
// the sphere and out again while their bounds overlap all along.
TEST(PhysicsWorld, ATriggerPairThatRestedSeesTheMoveOfEitherSideAtTheNextStep) {
    for (bool moveTrigger : {false, true}) {
        SCOPED_TRACE(moveTrigger ? "the trigger moves" : "the other side moves");
        PhysicsWorld w;
        ColliderDesc td = kinematicSphereAt({0, 0, 0}, 1.f);
        td.isTrigger = true;
        const ColliderHandle trigger = w.createCollider(td);
        // The near corner is at (0.8, 0.8), 1.13 from the sphere's centre and so outside its
        // radius of 1, although 0.8 on each axis lies within the sphere's bounds.
        const ColliderHandle box = w.createCollider(boxAt({1.3f, 1.3f, 0}, {0.5f, 0.5f, 0.5f}));
        // Either side can be the one that moves, with the same offset between them: for a gap of
        // 1.1 the trigger goes to 0.2 on both axes, or the box goes to 1.1.
        auto placeApart = [&](float gap) {  // the box's offset from the sphere on x and y
            if (moveTrigger)
                w.setPose(trigger, {1.3f - gap, 1.3f - gap, 0}, glm::quat(1, 0, 0, 0));
            else
                w.setPose(box, {gap, gap, 0}, glm::quat(1, 0, 0, 0));
        };
        // Checks after each step that an unchanged pair stays silent, whether it is touching or
        // apart.
        auto rest = [&] {
            for (int i = 0; i < 10; ++i) {
                w.step(kStep);
                EXPECT_TRUE(w.triggerEvents().empty()) << "step " << i << " of a rest";
                w.clearTriggerEvents();
            }
        };
        rest();
        // The corner is now at (0.6, 0.6) from the sphere's centre, a distance of 0.85.
        placeApart(1.1f);  // the corner within the radius
        w.step(kStep);
        EXPECT_EQ(countEvents(w, trigger, box).enters, 1);
        w.clearTriggerEvents();
        rest();
        placeApart(1.3f);
        w.step(kStep);
        EXPECT_EQ(countEvents(w, trigger, box).leaves, 1);
        w.clearTriggerEvents();
        rest();
    }
}

// Each way of taking one side of a pair away ends the pair with exactly one Leave.
TEST(PhysicsWorld, RemovingEitherSideOfATriggerPairReportsLeaveOnce) {
    enum class Take { DestroyOther, DisableOther, DestroyTrigger, DisableTrigger };
    for (Take take : {Take::DestroyOther, Take::DisableOther, Take::DestroyTrigger, Take::DisableTrigger}) {
        SCOPED_TRACE(int(take));
        PhysicsWorld w;
        int triggerTag = 0, otherTag = 0;
        ColliderDesc td = triggerAt({0, 0, 0}, {1, 1, 1});
        td.user = &triggerTag;
        ColliderDesc od = kinematicSphereAt({0, 0, 0});
        od.user = &otherTag;
        const ColliderHandle trigger = w.createCollider(td);
        const ColliderHandle other = w.createCollider(od);
        w.step(kStep);
        ASSERT_EQ(countEvents(w, trigger, other).enters, 1);
        w.clearTriggerEvents();

        switch (take) {
        case Take::DestroyOther: w.destroyCollider(other); break;
        case Take::DisableOther: w.setEnabled(other, false); break;
        case Take::DestroyTrigger: w.destroyCollider(trigger); break;
        case Take::DisableTrigger: w.setEnabled(trigger, false); break;
        }
        // No step has run since the removal, so the Leave must be recorded by the destroy or
        // disable call itself.
        ASSERT_EQ(w.triggerEvents().size(), 1u);
        const TriggerEvent& e = w.triggerEvents()[0];
        EXPECT_EQ(e.kind, TriggerEvent::Kind::Leave);
        EXPECT_EQ(e.trigger, trigger);
        EXPECT_EQ(e.other, other);
        // The user pointers have to be in the event itself, since the collider they came from may
        // already be destroyed.
        EXPECT_EQ(e.triggerUser, &triggerTag);
        EXPECT_EQ(e.otherUser, &otherTag);
        w.clearTriggerEvents();
        for (int i = 0; i < 3; ++i) w.step(kStep);
        EXPECT_TRUE(w.triggerEvents().empty());

        // Only a disabled collider can come back; a destroyed one leaves a stale handle.
        if (take == Take::DisableOther || take == Take::DisableTrigger) {
            w.setEnabled(take == Take::DisableOther ? other : trigger, true);
            w.step(kStep);
            EXPECT_EQ(countEvents(w, trigger, other).enters, 1) << "enabled again inside: a new pair";
        }
    }
}

TEST(PhysicsWorld, DynamicBodyFallsUnderGravityAndComesToRestOnTheFloor) {
    PhysicsWorld w;
    EXPECT_FLOAT_EQ(w.gravity().y, -9.81f);
    w.createCollider(boxAt({0, -0.5f, 0}, {10, 0.5f, 10}));
    ColliderDesc d = boxAt({0, 5, 0}, {0.5f, 0.5f, 0.5f});
    d.body = BodyKind::Dynamic;
    d.mass = 2.f;
    const ColliderHandle box = w.createCollider(d);

    w.step(kStep);
    // One step from rest gives -9.81 * 0.02 = -0.196.
    EXPECT_NEAR(w.linearVelocity(box).y, -9.81f * kStep, 1e-3f);
    // Four seconds in all: the fall of 4.5 takes about one, and the rest lets the box settle.
    for (int i = 0; i < 200; ++i) w.step(kStep);
    EXPECT_NEAR(w.pose(box).position.y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(w.linearVelocity(box)), 0.f, 0.05f);
}

// The same ray cast again: after each change the world sees, it meets what is
// there now (the world keeps the last ray's hit only while nothing changed).
TEST(PhysicsWorld, ARayCastAgainMeetsWhatEveryChangeSinceLeft) {
    PhysicsWorld w;
    int a = 1, b = 2;
    ColliderDesc d = boxAt({5, 0, 0}, {0.5f, 0.5f, 0.5f});
    d.user = &a;
    const ColliderHandle box = w.createCollider(d);
    // The arguments stay the same in each cast, because only a repeated ray could be answered from
    // the remembered hit.
    auto cast = [&] { return w.raycast({0, 0, 0}, {1, 0, 0}, 20.f, LayerMask::of({0})); };
    auto distance = [&] {
        const auto hit = cast();
        return hit ? hit->distance : -1.f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-4f);
    EXPECT_NEAR(distance(), 4.5f, 1e-4f) << "the same again";
    w.setPose(box, {8, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(distance(), 7.5f, 1e-4f) << "moved";
    w.setEnabled(box, false);
    EXPECT_EQ(distance(), -1.f) << "disabled";
    w.setEnabled(box, true);
    EXPECT_NEAR(distance(), 7.5f, 1e-4f) << "enabled again";
    // Moves nothing, yet a remembered hit would still carry the old pointer, so this change has to
    // discard it too.
    w.setUser(box, &b);
    EXPECT_EQ(cast()->user, &b) << "a new user";
    w.setLayer(box, 3);
    EXPECT_EQ(distance(), -1.f) << "on a layer outside the mask";
    w.setLayer(box, 0);
    // The half width grows to 2 around x = 8, which brings the near face to 6.
    w.setShape(box, ShapeDesc::box({2, 0.5f, 0.5f}));
    EXPECT_NEAR(distance(), 6.f, 1e-4f) << "a new shape";
    const ColliderHandle nearer = w.createCollider(boxAt({2, 0, 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_NEAR(distance(), 1.5f, 1e-4f) << "a new collider";
    w.destroyCollider(nearer);
    EXPECT_NEAR(distance(), 6.f, 1e-4f) << "destroyed";
    w.setBody(box, BodyKind::Dynamic, 1.f);
    // Gravity points back towards the ray's origin, so a single step already shortens the
    // distance.
    w.setGravity({-10, 0, 0});
    const float before = distance();
    w.step(kStep);
    EXPECT_LT(distance(), before) << "moved by a step";
}

TEST(PhysicsWorld, ASleepingBodyIsWokenByAColliderMovedOntoIt) {
    PhysicsWorld w;
    w.createCollider(boxAt({0, -0.5f, 0}, {10, 0.5f, 10}));
    ColliderDesc d = boxAt({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    d.body = BodyKind::Dynamic;
    const ColliderHandle crate = w.createCollider(d);
    for (int i = 0; i < 250; ++i) w.step(kStep);  // long enough at rest to fall asleep
    // A door swings into the crate from the side.
    const ColliderHandle door = w.createCollider(boxAt({-3, 1, 0}, {0.1f, 1, 1}));
    // The door's right face lands at -0.35 while the crate's left face is at -0.5, an overlap of
    // 0.15. Nothing else disturbs the crate, so it moves only if the new pose wakes it.
    w.setPose(door, {-0.45f, 1, 0}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 50; ++i) w.step(kStep);
    EXPECT_GT(w.pose(crate).position.x, 0.1f) << "pushed out of the door";
}

TEST(PhysicsWorld, ImpulseAtAPointPushesAndTurnsADynamicBodyButNotAKinematicOne) {
    PhysicsWorld w;
    // Without gravity, the impulse is the only thing that can change the bodies' motion.
    w.setGravity({0, 0, 0});
    ColliderDesc d = boxAt({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    d.body = BodyKind::Dynamic;
    d.mass = 2.f;
    const ColliderHandle box = w.createCollider(d);
    ColliderDesc k = boxAt({5, 0, 0}, {0.5f, 0.5f, 0.5f});
    k.body = BodyKind::Kinematic;
    const ColliderHandle kinematic = w.createCollider(k);

    w.applyImpulse(box, {0, 0, 4}, {0.5f, 0, 0});  // off centre: it also turns
    w.applyImpulse(kinematic, {0, 0, 4}, {5.5f, 0, 0});
    // 4 / 2 = 2, and it shows before any step runs.
    EXPECT_NEAR(w.linearVelocity(box).z, 2.f, 1e-4f) << "impulse / mass";
    w.step(kStep);
    EXPECT_GT(w.pose(box).position.z, 0.f);
    // glm::angle can return up to 2π, so a small turn stored with a negative w would read as
    // nearly a full circle. The bound requires the short form.
    EXPECT_LT(glm::angle(w.pose(box).rotation), 3.14f);
    EXPECT_GT(glm::angle(w.pose(box).rotation), 1e-3f);
    // Compared exactly, since a kinematic body must not move at all under an impulse.
    EXPECT_EQ(w.pose(kinematic).position, glm::vec3(5, 0, 0));
}

TEST(PhysicsWorld, TriangleMeshColliderIsHitAndBadIndicesAreLeftOut) {
    PhysicsWorld w;
    // Has to exist before the mesh is created, because the warning is logged during creation.
    LogCapture cap;
    // A 4 x 4 floor quad at y = 1, and one triangle that names a vertex it does not have.
    const ColliderHandle mesh = w.createCollider(
        {ShapeDesc::mesh({{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}}, {0, 2, 1, 0, 3, 2, 0, 1, 9}), {0, 0, 0}});
    // Index 9 is outside 0 to 3, so only the third triangle is dropped; the first two still form
    // the whole quad that the ray below hits.
    EXPECT_TRUE(cap.contains("physics: mesh collider has 1 triangle(s) with indices outside its 4 vertices; they are left out"));
    const auto hit = w.raycast({0.5f, 5, 0.5f}, {0, -1, 0}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-4f);
    EXPECT_FALSE(w.raycast({3, 5, 0}, {0, -1, 0}, 10.f));
}

TEST(PhysicsWorld, StaleHandlesAreIgnored) {
    PhysicsWorld w;
    const ColliderHandle a = w.createCollider(boxAt({0, 0, 3}, {1, 1, 1}));
    w.destroyCollider(a);
    const ColliderHandle b = w.createCollider(boxAt({0, 0, 6}, {1, 1, 1}));
    // Old and new handle share an index, so the index alone cannot tell them apart and the handle
    // must differ in something else.
    EXPECT_EQ(b.index, a.index) << "the slot is reused";
    EXPECT_FALSE(w.contains(a));
    // Were the stale handle matched by its slot, this call would move b and the next would destroy
    // it.
    w.setPose(a, {0, 0, 2}, glm::quat(1, 0, 0, 0));
    w.destroyCollider(a);
    EXPECT_TRUE(w.contains(b));
    EXPECT_EQ(w.colliderCount(), 1u);
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10.f)->collider, b);
}

}  // namespace
}  // namespace nh
