/*
 * Builds small scenes of objects with colliders, bodies and controllers, runs frames, and checks
 * what the objects' components hear and what ray queries return. Transforms and component fields
 * go in through the scene objects. Results come back as callbacks on components of the same
 * object, or through the static Physics calls, which take no world argument. The probe component
 * logs those callbacks as text or copies, and the tests compare whole logs, so a missing, repeated
 * or reordered event fails them. Each test owns its World, which must have run at least one step
 * before trigger events can be expected.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nh {
namespace {

// Records the physics events its object receives.
class TriggerProbe : public Component {
public:
    // Kept in order of arrival and never cleared, so a comparison covers everything heard since
    // the test began.
    std::vector<std::string> events;
    std::vector<ControllerHit> hits;
    // The name is copied into the string during the call, so the entry can still be read after the
    // other object has been destroyed.
    void onTriggerEnter(Component& other) override { events.push_back("enter " + other.object().name()); }
    void onTriggerExit(Component& other) override { events.push_back("exit " + other.object().name()); }
    void onControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

// Size is the full edge length, not half of it: depth 1 at z = 5 puts the near face at 4.5. No
// Rigidbody is added, so the box is static unless the caller adds one.
SceneObject& boxObject(World& w, const std::string& name, const glm::vec3& at, const glm::vec3& size,
                       bool trigger = false, int layer = 0) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.setLayer(layer);
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

// A small kinematic ball that moves where its transform is put.
SceneObject& ballObject(World& w, const std::string& name, const glm::vec3& at) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = 0.25f;
    // The body makes the pair with a static trigger volume count, because two static colliders
    // raise no trigger events.
    o.addComponent<Rigidbody>().isKinematic = true;
    return o;
}

TEST(PhysicsComponents, TriggerEnterReachesBothObjectsOnceAndDeactivationInsideProducesTheLeave) {
    World w;
    SceneObject& volume = boxObject(w, "Volume", {0, 1, 0}, {2, 2, 2}, true);
    auto& volumeProbe = volume.addComponent<TriggerProbe>();
    SceneObject& ball = ballObject(w, "Ball", {0, 1, 0});
    auto& ballProbe = ball.addComponent<TriggerProbe>();

    // The ball rests inside from the start. Several frames run so that an enter repeated on each
    // step would show up as extra entries.
    w.runFrames(5);
    EXPECT_EQ(volumeProbe.events, std::vector<std::string>{"enter Ball"});
    EXPECT_EQ(ballProbe.events, std::vector<std::string>{"enter Volume"});

    ball.setActive(false);
    w.runFrames(3);
    EXPECT_EQ(volumeProbe.events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballProbe.events, std::vector<std::string>{"enter Volume"}) << "an inactive object hears nothing";

    ball.setActive(true);
    w.runFrames(3);
    // Coming back while still inside counts as a new entry, not as a continuation of the old pair.
    EXPECT_EQ(volumeProbe.events, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball"}));
}

TEST(PhysicsComponents, DestroyingAnObjectInsideATriggerDeliversTheLeaveWhileItStillExists) {
    World w;
    SceneObject& volume = boxObject(w, "Volume", {0, 1, 0}, {2, 2, 2}, true);
    auto& volumeProbe = volume.addComponent<TriggerProbe>();
    SceneObject& ball = ballObject(w, "Ball", {0, 1, 0});
    w.runFrames(2);
    ASSERT_EQ(volumeProbe.events, std::vector<std::string>{"enter Ball"});

    w.destroy(ball);
    w.stepFrame();  // freed at the end of this frame; the leave names it before that
    EXPECT_EQ(volumeProbe.events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    // Further frames show that freeing the ball does not report the same leave a second time.
    w.runFrames(2);
    EXPECT_EQ(volumeProbe.events.size(), 2u);
}

TEST(PhysicsComponents, AVolumeThatSwitchesItselfOffOnEntryDoesNotHearItsOwnLeave) {
    // The pattern of one-shot event volumes: deactivate on the first entry.
    class OneShot : public Component {
    public:
        int enters = 0, exits = 0;
        void onTriggerEnter(Component&) override {
            ++enters;
            // Switches the object off from within the callback, so the pair ends while its enter
            // is still being handled.
            object().setActive(false);
        }
        void onTriggerExit(Component&) override { ++exits; }
    };
    World w;
    SceneObject& volume = boxObject(w, "Volume", {0, 1, 0}, {2, 2, 2}, true);
    auto& shot = volume.addComponent<OneShot>();
    SceneObject& ball = ballObject(w, "Ball", {0, 1, 0});
    auto& ballProbe = ball.addComponent<TriggerProbe>();
    w.runFrames(5);
    EXPECT_EQ(shot.enters, 1);
    EXPECT_EQ(shot.exits, 0);
    // The other side still hears both events, so the leave must be delivered to the ball even
    // though the volume is inactive by then.
    EXPECT_EQ(ballProbe.events, (std::vector<std::string>{"enter Volume", "exit Volume"}));
}

TEST(PhysicsComponents, RaycastThroughTheFacadeHitsTheObjectsColliderPastUnmaskedLayers) {
    World w;
    // Stands across the ray at z = 2 on layer 3, so a query that ignored the mask would report it
    // before the target.
    boxObject(w, "Blocker", {0, 1, 2}, {3, 3, 0.2f}, false, 3);
    SceneObject& target = boxObject(w, "Target", {0, 1, 5}, {1, 1, 1}, false, 21);

    RaycastHit hit;
    // No frame has run yet, so the query itself has to pick up the new colliders and the size set
    // after they were added.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.f, LayerMask::of({21})));
    EXPECT_EQ(hit.object, &target);
    EXPECT_EQ(hit.transform, &target.transform());
    EXPECT_EQ(hit.collider, target.getComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.f, LayerMask::of({21}))) << "beyond the ray's length";

    // Moved, rescaled and offset by code: queries see it from the next step on.
    target.transform().setPosition({0, 1, 8});
    // Scale applies to the collider's centre and size alike: the centre lies at 8 - 0.5 * 2 = 7,
    // half the depth is 1 * 2 / 2 = 1, and the near face is at 6.
    target.transform().setLocalScale({1, 1, 2});
    target.getComponent<BoxCollider>()->center = {0, 0, -0.5f};
    w.stepFrame();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20.f, LayerMask::of({21})));
    EXPECT_NEAR(hit.distance, 8.f - 1.f - 1.f, 1e-3f) << "centre -0.5 and depth 1, both scaled by 2";

    // Disabling takes effect without a step, as the query on the next line must already miss.
    target.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.f, LayerMask::of({21})));
    target.getComponent<BoxCollider>()->setEnabled(true);
    target.setLayer(4);
    w.stepFrame();
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.f, LayerMask::of({21}))) << "left the layer";
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20.f, LayerMask::of({4})));

    // While the game is paused no step runs, yet a query sees what was moved.
    w.time().setTimeScale(0.f);
    w.runFrames(2);
    target.transform().setPosition({0, 1, 14});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20.f, LayerMask::of({4})));
    EXPECT_NEAR(hit.distance, 14.f - 1.f - 1.f, 1e-3f);
}

TEST(PhysicsComponents, DynamicBodyFallsOnTheFloorAndStandsStillAtTimeScaleZero) {
    World w;
    boxObject(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = boxObject(w, "Crate", {0, 3, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>().mass = 2.f;

    w.runFrames(6);
    // Taken in mid-fall, so the stop at time scale zero is tested on a moving body rather than on
    // one at rest.
    const float afterTenth = crate.transform().position().y;
    EXPECT_LT(afterTenth, 3.f);
    w.time().setTimeScale(0.f);
    w.runFrames(30);
    EXPECT_EQ(crate.transform().position().y, afterTenth) << "nothing moves while time stands still";
    w.time().setTimeScale(1.f);
    w.runFrames(120);
    // The floor's top is at -0.5 + 0.5 = 0, so a crate of edge 1 rests with its centre at 0.5.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

    // Placed by code: the body goes there.
    crate.transform().setPosition({5, 4, 0});
    w.stepFrame();
    EXPECT_NEAR(crate.transform().position().x, 5.f, 1e-3f);
    // The crate falls again from 4, so the bound leaves room for the drop within one frame while
    // ruling out the old resting height of 0.5.
    EXPECT_GT(crate.transform().position().y, 3.5f);
}

TEST(PhysicsComponents, CharacterControllerHitsReachItsObjectAndCanPushABody) {
    World w;
    boxObject(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = boxObject(w, "Crate", {0, 0.5f, 2}, {1, 1, 1});
    auto& body = crate.addComponent<Rigidbody>();

    SceneObject& player = w.createObject("Player");
    player.transform().setPosition({0, 1.1f, 0});
    auto& cc = player.addComponent<CharacterController>();
    auto& probe = player.addComponent<TriggerProbe>();

    // Walk into the crate, pushing what is hit unless only standing on it.
    class Pusher : public Component {
    public:
        // Holds the flags of the last Move that has returned. A hit reported while a Move is still
        // running sees the result of the one before.
        CollisionFlags last = CollisionFlags::None;
        void onControllerHit(const ControllerHit& hit) override {
            auto* c = dynamic_cast<Collider*>(hit.collider);
            Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
            // The test is for equality, so only a result of exactly Below counts as standing;
            // Below combined with another flag still pushes. A null body or a kinematic one ends
            // the call too.
            if (last == CollisionFlags::Below || !rb || rb->isKinematic) return;
            rb->AddForceAtPosition(hit.moveDirection * 0.5f, hit.point, ForceMode::Impulse);
        }
    };
    auto& pusher = player.addComponent<Pusher>();
    for (int i = 0; i < 60; ++i) {
        // One Move per step, scaled by the fixed step length. The downward part brings the
        // character from its start at 1.1 onto the floor, and the forward part carries it to the
        // crate's near face at z = 1.5.
        pusher.last = cc.Move(glm::vec3(0, -1.f, 3.f) * w.time().fixedDeltaTime());
        w.stepFrame();
    }
    EXPECT_TRUE(cc.isGrounded());
    ASSERT_FALSE(probe.hits.empty());
    bool crateHit = false;
    // The floor may be among the hits as well, so the loop looks for the crate instead of
    // expecting it first.
    for (const ControllerHit& h : probe.hits) {
        EXPECT_EQ(h.controller, &cc);
        if (h.object == &crate) {
            crateHit = true;
            EXPECT_EQ(h.collider, crate.getComponent<BoxCollider>());
        }
    }
    EXPECT_TRUE(crateHit);
    EXPECT_GT(crate.transform().position().z, 2.3f) << "pushed along";
    EXPECT_NEAR(player.transform().position().x, 0.f, 1e-4f);
    (void)body;
}

TEST(PhysicsComponents, WalkingCharacterEntersAndLeavesATriggerOnce) {
    World w;
    boxObject(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& volume = boxObject(w, "Hiding", {0, 1, 4}, {2, 2, 2}, true);
    auto& volumeProbe = volume.addComponent<TriggerProbe>();
    SceneObject& player = w.createObject("Player");
    player.transform().setPosition({0, 1.1f, 0});
    auto& cc = player.addComponent<CharacterController>();
    auto& playerProbe = player.addComponent<TriggerProbe>();

    class Walk : public Component {
    public:
        CharacterController* cc = nullptr;
        // Uses cc without a check, so the pointer must be set before the first fixed update runs.
        void onFixedUpdate() override { cc->Move(glm::vec3(0, -0.5f, 4.f) * world().time().deltaTime()); }
    };
    player.addComponent<Walk>().cc = &cc;
    // At 4 units a second, 2.5 s covers about 10 units. The volume spans z = 3 to 5, so the
    // character has passed right through it.
    w.runFor(2.5);
    EXPECT_GT(player.transform().position().z, 8.f);
    EXPECT_EQ(volumeProbe.events, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(playerProbe.events, (std::vector<std::string>{"enter Hiding", "exit Hiding"}));
}

TEST(PhysicsComponents, MeshColliderOfAPrimitiveIsHitOnItsSurface) {
    World w;
    SceneObject& plane = w.createObject("Plane");
    plane.transform().setPosition({0, 2, 0});
    plane.addComponent<MeshCollider>().mesh = "plane";
    SceneObject& cube = w.createObject("Cube");
    cube.transform().setPosition({20, 0, 0});
    cube.transform().setLocalScale({2, 2, 2});
    cube.addComponent<MeshCollider>();  // "cube"

    RaycastHit hit;
    // The hit at x = 4, z = 4 lies within the plane, which reaches 5 to each side of its centre;
    // the later ray at x = 6 misses.
    ASSERT_TRUE(Physics::Raycast({4, 10, 4}, {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.object, &plane);
    EXPECT_NEAR(hit.point.y, 2.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({6, 10, 0}, {0, -1, 0}, 20.f)) << "the plane is 10 m across";
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.object, &cube);
    // The unit cube's top at 0.5 is doubled by the scale, which gives 1.
    EXPECT_NEAR(hit.point.y, 1.f, 1e-4f);
}

}  // namespace
}  // namespace nh
