// Tasks that act on other engine objects: the animator and the senses.
#include "ProbeTasks.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// Runs single tasks without stepping the world: each call to runOnce wraps one node in a tree,
// binds it to the shared board and the clown, and ticks it by hand. The tree is declared last, so
// it is destroyed before the board and the world it was created with.
struct SceneTasks : ::testing::Test {
    World world;
    Blackboard board;
    SceneObject& self = world.createObject("Clown");
    std::unique_ptr<TreeInstance> tree;

    // Replaces the tree of the previous call, while the board keeps its values, so variables can
    // be set once and used by several runs. If no instance can be made the result is Failure, but
    // the EXPECT has already failed the test by then, so a test that expects Failure cannot pass
    // by accident.
    Status runOnce(const std::string& yaml) {
        tree = TreeInstance::create(parseOrFail("repeat: false\nroot: " + yaml), board, &self);
        EXPECT_TRUE(tree);
        return tree ? tree->tick(0.1f) : Status::Failure;
    }
};

TEST_F(SceneTasks, SetAnimatorTriggerSetsItOnTheAnimatorOfTheObjectOrItsChildren) {
    // The Animator sits on the child only, so the task has to look below the clown to find it.
    auto& body = world.createObject("Body", &self);
    auto& animator = body.addComponent<Animator>();
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Run}"), Status::Success);
    EXPECT_TRUE(animator.isTriggerSet("Run"));

    auto& door = world.createObject("Door");
    auto& doorAnimator = door.addComponent<Animator>();
    board.set("door", ObjectRef(&door));
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Open, target: $door}"), Status::Success);
    EXPECT_TRUE(doorAnimator.isTriggerSet("Open"));
    // With a target given, the clown's own animator must be left alone.
    EXPECT_FALSE(animator.isTriggerSet("Open"));
}

TEST_F(SceneTasks, SetAnimatorTriggerWithoutAnAnimatorFailsWithAWarning) {
    LogCapture cap;
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Run}"), Status::Failure);
    // The name <test> in the warning is the source name that parseOrFail gives to its trees.
    EXPECT_TRUE(cap.contains("behaviour tree '<test>': SetAnimatorTrigger finds no Animator on 'Clown'"));
}

// The clown at the origin looks along +z; the player stands 5 m ahead on layer 9.
struct Sight : SceneTasks {
    SceneObject& player = world.createObject("Player");
    void SetUp() override {
        player.setLayer(9);
        player.transform().setPosition({0, 0, 5});
        auto& capsule = player.addComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        board.set("player", ObjectRef(&player));
    }
    // The position is the centre of a box 6 m wide, 4 m high and 0.5 m thick, so a wall at y = 1
    // reaches from y = -1 to 3.
    SceneObject& wall(glm::vec3 at, int layer, bool trigger = false) {
        auto& w = world.createObject("Wall");
        w.setLayer(layer);
        w.transform().setPosition(at);
        auto& box = w.addComponent<BoxCollider>();
        box.size = {6, 4, 0.5f};
        box.isTrigger = trigger;
        return w;
    }
    Status sees(const std::string& params = "angle: 90, distance: 10, layers: [9]") {
        // No world frame runs in these tests, so positions set just before have to be passed to
        // the physics by hand, or the look would meet colliders at their old places.
        world.system<PhysicsSystem>().syncTransforms();
        return runOnce("{type: CanSeeObject, target: $player, " + params + "}");
    }
};

TEST_F(Sight, SeesATargetAheadInRangeOnItsLayer) { EXPECT_EQ(sees(), Status::Success); }

TEST_F(Sight, TheViewConeAndTheDistanceLimitWhatItSees) {
    struct Row {
        glm::vec3 at;
        const char* params;
        Status expected;
    } rows[] = {
        {{0, 0, -5}, "angle: 90, distance: 10", Status::Failure},   // behind
        {{4, 0, 3}, "angle: 90, distance: 10", Status::Failure},    // about 53 degrees off, outside a 90 degree cone
        {{4, 0, 3}, "angle: 120, distance: 10", Status::Success},   // inside a wider one
        {{0, 0, -5}, "angle: 360, distance: 10", Status::Success},  // all round
        {{0, 0, 12}, "angle: 90, distance: 10", Status::Failure},   // too far
        {{0, 0, 12}, "angle: 90, distance: 13", Status::Success},
    };
    for (const Row& r : rows) {
        player.transform().setPosition(r.at);
        EXPECT_EQ(sees(r.params), r.expected) << r.at.x << "," << r.at.z << " " << r.params;
    }
}

TEST_F(Sight, ATargetOffItsLayersIsNotSeen) {
    player.setLayer(0);  // hiding
    EXPECT_EQ(sees(), Status::Failure);
    EXPECT_EQ(sees("layers: [0, 9]"), Status::Success);
    EXPECT_EQ(sees("layers: []"), Status::Success);  // every layer
}

TEST_F(Sight, WallsBlockTheViewUnlessTheirLayerIsNotLookedAt) {
    wall({0, 1, 2.5f}, 0);
    // The wall is on layer 0, which is not in the layers list, and still blocks: that list picks
    // the target, while obstacles narrows what can stand in the way.
    EXPECT_EQ(sees(), Status::Failure);
    EXPECT_EQ(sees("layers: [9], obstacles: [9]"), Status::Success);  // only the target's layer blocks
}

TEST_F(Sight, TriggerVolumesDoNotBlockTheView) {
    // The same place and layer as the wall that blocks above; only the trigger flag differs.
    wall({0, 1, 2.5f}, 0, true);
    EXPECT_EQ(sees(), Status::Success);
}

TEST_F(Sight, AColliderOnAChildOfTheTargetCountsAsTheTarget) {
    // With the target's own collider off, only the one on the child can be hit.
    player.getComponent<CapsuleCollider>()->setEnabled(false);
    auto& body = world.createObject("Body", &player);
    body.setLayer(9);
    body.addComponent<CapsuleCollider>().center = {0, 1, 0};
    EXPECT_EQ(sees(), Status::Success);
}

TEST_F(Sight, AnotherObjectInFrontOfTheTargetBlocksIt) {
    auto& other = world.createObject("Other");
    // Sharing the target's layer is not enough: what the look meets first must belong to $player
    // itself.
    other.setLayer(9);
    other.transform().setPosition({0, 0, 2.5f});
    other.addComponent<CapsuleCollider>().center = {0, 1, 0};
    EXPECT_EQ(sees(), Status::Failure);
}

}  // namespace
}  // namespace nh::bt::test
