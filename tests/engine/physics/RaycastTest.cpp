// Our ray walk against Bullet's own closest-hit ray test on the same world, for a
// table of rays that meet boxes at faces, edges and corners, a ball and a capsule
// at its side and its ends, start inside, run parallel to faces, have no length,
// or are filtered by layer and trigger.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace nh {
namespace {

struct BulletRay : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    BulletRay(const btVector3& from, const btVector3& to, const QueryFilter& f) : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
};

struct RayCase {
    std::string what;
    glm::vec3 origin, direction;
    float length;
    LayerMask mask = LayerMask::everything();
    QueryTriggers triggers = QueryTriggers::Collide;
    bool hits = true;  // what the ray should do (both implementations must agree)
    // Near an edge or a corner Bullet's convex cast lands within a few millimetres
    // of the exact point and leans its normal toward the edge; ours is exact.
    bool nearCorner = false;
    // On a ball or a capsule Bullet's normal is a few degrees off the exact one.
    bool round = false;
};

TEST(Raycast, GivesTheSameNearestHitAsBulletForRaysAtFacesEdgesCornersAndFilters) {
    PhysicsWorld w;
    int tags[5] = {0, 1, 2, 3, 4};
    auto add = [&](ShapeDesc shape, glm::vec3 at, glm::quat rotation, int layer, bool trigger, int tag) {
        ColliderDesc d;
        d.shape = shape;
        d.position = at;
        d.rotation = rotation;
        d.layer = layer;
        d.isTrigger = trigger;
        d.user = &tags[tag];
        return w.createCollider(d);
    };
    const glm::quat turned = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0));
    add(ShapeDesc::box({1, 1, 0.5f}), {0, 1, 5}, turned, 0, false, 0);                 // a turned wall ahead
    add(ShapeDesc::box({0.5f, 0.5f, 0.5f}), {6, 1, 0}, glm::quat(1, 0, 0, 0), 21, false, 1);  // a crate to the right
    add(ShapeDesc::sphere(0.5f), {10, 1, 0}, glm::quat(1, 0, 0, 0), 0, false, 2);     // a ball behind the crate
    add(ShapeDesc::box({1, 1, 1}), {0, 1, -5}, glm::quat(1, 0, 0, 0), 0, true, 3);    // a trigger volume behind
    add(ShapeDesc::capsule(0.4f, 2.f), {-6, 1, 0}, glm::quat(1, 0, 0, 0), 0, false, 4);  // a figure to the left
    w.step(0.02f);

    const glm::vec3 wallX = turned * glm::vec3(1, 0, 0);  // the wall's own right and forward
    const glm::vec3 wallZ = turned * glm::vec3(0, 0, 1);
    const RayCase cases[] = {
        {"straight at the turned wall", {0, 1, 0}, {0, 0, 1}, 20.f},
        {"square at the wall just inside its right edge", glm::vec3(0, 1, 5) - wallZ * 3.f + wallX * 0.99f, wallZ, 20.f},
        {"square past the wall just outside its right edge", glm::vec3(0, 1, 5) - wallZ * 3.f + wallX * 1.01f, wallZ, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, false},
        {"at the wall just under its top edge", {0, 1.99f, 0}, {0, 0, 1}, 20.f},
        {"over the wall just above its top", {0, 2.01f, 0}, {0, 0, 1}, 20.f, LayerMask::everything(), QueryTriggers::Collide, false},
        {"down onto the wall's top", {0.2f, 5, 5}, {0, -1, 0}, 20.f},
        {"slanting onto the wall", {-3, 0.2f, 1}, {1, 0.1f, 1}, 20.f},
        {"at the crate's corner, just inside", {4, 2.49f, 2.f}, glm::vec3(6.49f, 1.49f, 0.49f) - glm::vec3(4, 2.49f, 2.f), 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, true},
        {"past the crate's corner, just outside", {4, 2.52f, 2.f}, glm::vec3(6.51f, 1.51f, 0.51f) - glm::vec3(4, 2.52f, 2.f), 20.f,
         LayerMask::everything(), QueryTriggers::Collide, false},
        {"along the crate's top face, just below it", {3, 1.49f, 0}, {1, 0, 0}, 20.f},
        {"along the crate's top face, just above it (on to nothing)", {3, 1.52f, 0.3f}, {1, 0, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, false},
        {"starting inside the crate: the ball behind it", {6, 1, 0}, {1, 0, 0}, 20.f},
        {"starting inside the wall, out through its back", {0, 1, 5}, {0, 0, 1}, 20.f, LayerMask::everything(),
         QueryTriggers::Collide, false},
        {"through the crate's layer left out: the ball", {3, 1, 0}, {1, 0, 0}, 20.f, LayerMask::of({0})},
        {"only the crate's layer", {3, 1, 0}, {1, 0, 0}, 20.f, LayerMask::of({21})},
        {"no layer at all", {3, 1, 0}, {1, 0, 0}, 20.f, LayerMask::of({}), QueryTriggers::Collide, false},
        {"shorter than the way to the crate", {3, 1, 0}, {1, 0, 0}, 2.4f, LayerMask::everything(), QueryTriggers::Collide, false},
        {"reaching just into the crate", {3, 1, 0}, {1, 0, 0}, 2.6f},
        {"into the trigger volume", {0, 1, 0}, {0, 0, -1}, 20.f},
        {"through the trigger volume when triggers are ignored", {0, 1, 0}, {0, 0, -1}, 20.f, LayerMask::everything(),
         QueryTriggers::Ignore, false},
        {"at the figure's capsule", {0, 1.5f, 0}, {-1, 0, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, false, true},
        {"down onto the figure's head", {-6.1f, 5, 0.1f}, {0, -1, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, false, true},
        {"up into the figure's feet", {-6.1f, -2, 0.05f}, {0, 1, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, false, true},
        {"slanting down onto the figure's shoulder", {-4, 3, 0.1f}, {-1, -0.8f, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, false, true},
        {"starting inside the figure, out to the crate", {-6, 1, 0}, {1, 0, 0}, 20.f},
        {"at the ball from above", {10, 4, 0.1f}, {0, -1, 0}, 20.f,
         LayerMask::everything(), QueryTriggers::Collide, true, false, true},
        {"away from everything", {0, 1, 0}, {0, 1, 0}, 20.f, LayerMask::everything(), QueryTriggers::Collide, false},
    };
    for (const RayCase& c : cases) {
        const auto ours = w.raycast(c.origin, c.direction, c.length, c.mask, c.triggers);
        const glm::vec3 end = c.origin + glm::normalize(c.direction) * c.length;
        BulletRay theirs(toBt(c.origin), toBt(end), {c.mask.bits, c.triggers == QueryTriggers::Collide, nullptr});
        w.impl().world.rayTest(toBt(c.origin), toBt(end), theirs);

        EXPECT_EQ(ours.has_value(), c.hits) << c.what;
        ASSERT_EQ(ours.has_value(), theirs.hasHit()) << c.what;
        if (!ours) continue;
        EXPECT_EQ(ours->user, w.impl().userOf(theirs.m_collisionObject)) << c.what;
        const float tolerance = c.nearCorner ? 5e-3f : 2e-3f;
        EXPECT_NEAR(ours->distance, float(theirs.m_closestHitFraction) * c.length, tolerance) << c.what;
        EXPECT_LT(glm::length(ours->point - toGlm(theirs.m_hitPointWorld)), tolerance) << c.what;
        if (!c.nearCorner) {
            EXPECT_GT(glm::dot(ours->normal, glm::normalize(toGlm(theirs.m_hitNormalWorld))), c.round ? 0.995f : 0.999f)
                << c.what;
        }
    }

    EXPECT_FALSE(w.raycast({0, 1, 0}, {0, 0, 1}, 0.f)) << "no length";
    EXPECT_FALSE(w.raycast({0, 1, 0}, {0, 0, 0}, 20.f)) << "no direction";
}

}  // namespace
}  // namespace nh
