// MoveTo and Patrol steer the object's NavMeshAgent when it has one.
#include "ProbeTasks.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/scene/Steering.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// A 20 x 20 m room (floor top at y = 0) with a wall from x = -6 to 6 across z = 0;
// the clown stands south of the wall with a navigation agent.
struct NavRoom : ::testing::Test {
    // Declared before the objects because members initialise in declaration order and each object
    // below is made through this world.
    World world;
    // The position is the centre of the box: the floor at y = -0.5 with height 1 has its top at y
    // = 0.
    SceneObject& box(const char* name, glm::vec3 at, glm::vec3 size) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    SceneObject& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& wall = box("Wall", {0, 1, 0}, {12, 2, 1});
    SceneObject& clown = world.createObject("Clown");
    NavMeshAgent* agent = nullptr;
    BehaviourTreeOwner* owner = nullptr;
    TaskRegistry registry = testRegistry();

    // The mesh is built once the floor and wall colliders exist. The clown is switched off before
    // it gets its owner, so nothing runs until run() has assigned a tree, and a test can fill the
    // blackboard or variables first.
    void SetUp() override {
        ASSERT_TRUE(world.system<NavMesh>().Build());
        clown.transform().setPosition({0, 0, -5});
        agent = &clown.addComponent<NavMeshAgent>();
        clown.setActive(false);
        owner = &clown.addComponent<BehaviourTreeOwner>();
    }
    void run(const std::string& yaml) {
        auto r = TreeAsset::parse(yaml, "nav-test", registry);
        ASSERT_TRUE(r.ok()) << r.message();
        owner->tree = r.asset;
        clown.setActive(true);
    }
    // The bounds are half the wall's 12 x 1 m footprint around the origin; height is ignored.
    bool throughWall() const {
        glm::vec3 p = clown.transform().position();
        return std::abs(p.x) < 6.f && std::abs(p.z) < 0.5f;
    }
};

TEST_F(NavRoom, MoveToWalksTheAgentAroundTheWallAtTheTasksSpeed) {
    run("repeat: false\nroot: {type: MoveTo, point: [0, 0, 5], speed: 4, stoppingDistance: 0.5}");
    bool crossed = false;
    int frames = 0;
    // The cap of 1200 frames (20 s at 60 per second) turns a clown that never arrives into a
    // failed check instead of an endless loop.
    while (owner->status() != Status::Success && frames < 60 * 20) {
        world.stepFrame();
        crossed |= throughWall();
        ++frames;
    }
    EXPECT_EQ(owner->status(), Status::Success);
    EXPECT_FALSE(crossed);
    EXPECT_FLOAT_EQ(agent->speed, 4.f);
    // The stopping distance of 0.5 plus 0.1 m of slack.
    EXPECT_LT(groundDistance(clown.transform().position(), {0, 0, 5}), 0.6f);
    // The shortest way round is 16 m: 7.5 m to the wall corner at (6, -0.5), 1 m along its end and
    // 7.5 m on to the goal. At 4 m/s that is 4 s, against 2.5 s for the straight 10 m.
    EXPECT_GT(frames / 60.f, 16.f / 4.f) << "the way round is longer than the straight line";
}

TEST_F(NavRoom, AnInterruptedMoveToStopsTheAgent) {
    auto& board = owner->blackboard();
    board.set("go", true);
    // The dynamic sequence checks $go again while MoveTo is running, which is what lets a change
    // on the board interrupt the walk.
    run("root: {type: Sequence, dynamic: true, children: [{type: CheckBool, value: $go}, "
        "{type: MoveTo, point: [0, 0, 5], speed: 2}]}");
    // Half a second at 2 m/s covers about 1 m, so the agent is still far from the goal when it is
    // stopped.
    world.runFrames(30);
    EXPECT_TRUE(agent->hasPath());
    board.set("go", false);
    world.stepFrame();
    EXPECT_FALSE(agent->hasPath());
    const glm::vec3 stoppedAt = clown.transform().position();
    world.runFrames(30);
    EXPECT_LT(glm::distance(clown.transform().position(), stoppedAt), 0.01f);
}

TEST_F(NavRoom, MoveToFailsWhenThereIsNoWayThere) {
    // A point far off the mesh: no path at all.
    run("repeat: false\nroot: {type: MoveTo, point: [200, 0, 200]}");
    world.runFrames(5);
    EXPECT_EQ(owner->status(), Status::Failure);
}

TEST_F(NavRoom, PatrolWalksItsWaypointsThroughTheAgent) {
    auto& a = world.createObject("A");
    a.transform().setPosition({-8, 0, -5});
    auto& b = world.createObject("B");
    b.transform().setPosition({-8, 0, 5});
    owner->variables.set("a", nh::Value(Ref<SceneObject>(&a)));
    owner->variables.set("b", nh::Value(Ref<SceneObject>(&b)));
    run("root: {type: Patrol, waypoints: [$a, $b], speed: 4, stoppingDistance: 0.2}");
    bool atA = false, atB = false, crossed = false;
    for (int i = 0; i < 60 * 10; ++i) {
        world.stepFrame();
        atA |= groundDistance(clown.transform().position(), a.transform().position()) < 0.3f;
        // B counts only once A has been reached, so the check covers the order of the waypoints
        // too.
        atB |= atA && groundDistance(clown.transform().position(), b.transform().position()) < 0.3f;
        crossed |= throughWall();
    }
    EXPECT_TRUE(atA);
    EXPECT_TRUE(atB);
    EXPECT_FALSE(crossed);
}

}  // namespace
}  // namespace nh::bt::test
