// MoveTo, Patrol and WithinDistance on scene objects.
#include "ProbeTasks.h"

#include "engine/bt/scene/Steering.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

struct Movement : ::testing::Test {
    // The order of these members matters. self is initialised from world, so world comes first;
    // tree comes last and is destroyed first, while the board and the object it works on still
    // exist.
    World world;
    Blackboard board;
    SceneObject& self = world.createObject("Clown");
    std::unique_ptr<TreeInstance> tree;

    SceneObject& at(const char* name, glm::vec3 p) {
        auto& o = world.createObject(name);
        o.transform().setPosition(p);
        return o;
    }
    // Binding happens here, so the board variables a tree refers to are set before this call. A
    // later call replaces the tree but keeps the board and the position of self.
    void run(const std::string& yaml) {
        tree = TreeInstance::create(parseOrFail(yaml), board, &self);
        ASSERT_TRUE(tree);
    }
    Status seconds(float s, float dt = 0.1f) {
        Status last = Status::Running;
        // Adding 0.5 rounds to the nearest count, since a float quotient such as 3.4 / 0.1 may
        // fall just below 34 and lose a tick. Ticks go on after the tree has finished, and the
        // last status is returned.
        for (int i = 0; i < static_cast<int>(s / dt + 0.5f); ++i) last = tree->tick(dt);
        return last;
    }
    glm::vec3 pos() const { return self.transform().position(); }
};

TEST_F(Movement, MoveToWalksAtItsSpeedFacingTheTargetAndStopsAtTheStoppingDistance) {
    self.transform().setPosition({0, 1, 0});
    board.set("target", ObjectRef(&at("Player", {10, 3, 0})));
    run("repeat: false\nroot: {type: MoveTo, target: $target, speed: 2, stoppingDistance: 1}");
    EXPECT_EQ(seconds(1.f), Status::Running);
    EXPECT_NEAR(pos().x, 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(pos().y, 1.f);  // the height stays: it walks on its own floor
    EXPECT_NEAR(self.transform().forward().x, 1.f, 1e-4f);
    // The way is 10 - 1 = 9 m, or 4.5 s at 2 m/s. After 4.4 s it stands at 8.8 and is still
    // running; the next tick covers the rest.
    EXPECT_EQ(seconds(3.4f), Status::Running);
    EXPECT_EQ(seconds(0.1f), Status::Success);
    EXPECT_NEAR(pos().x, 9.f, 1e-3f);
}

TEST_F(Movement, MoveToFollowsAMovingTargetAndFailsWhenItIsGone) {
    auto& player = at("Player", {0, 0, 10});
    board.set("target", ObjectRef(&player));
    run("root: {type: MoveTo, target: $target, speed: 1, stoppingDistance: 0.5}");
    seconds(1.f);
    // The object has walked 1 m towards z by now. Turning to the new place takes it about 1 m
    // towards negative x in the next second.
    player.transform().setPosition({-10, 0, 0});
    seconds(1.f);
    EXPECT_LT(pos().x, -0.5f);
    world.destroy(player);
    // destroy followed by flushDestroyed makes the target really gone before the tick; the
    // reference on the board then leads nowhere.
    world.flushDestroyed();
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
}

TEST_F(Movement, MoveToAPoint) {
    run("repeat: false\nroot: {type: MoveTo, point: [0, 0, 3], speed: 10, stoppingDistance: 0}");
    // Each tick covers up to 1 m, so the third one arrives. With a stopping distance of 0 it must
    // land on the point and not step over it, and the two ticks left keep the result.
    EXPECT_EQ(seconds(0.5f), Status::Success);
    EXPECT_NEAR(pos().z, 3.f, 1e-4f);
}

TEST_F(Movement, PatrolVisitsItsWaypointsInOrderAndGoesRound) {
    const glm::vec3 points[] = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    board.set("a", ObjectRef(&at("A", points[0])));
    board.set("b", ObjectRef(&at("B", points[1])));
    board.set("c", ObjectRef(&at("C", points[2])));
    run("root: {type: Patrol, waypoints: [$a, $b, $c], speed: 4, stoppingDistance: 0.1}");
    std::vector<int> visited;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(tree->tick(0.05f), Status::Running);
        // The limit is a little above the stopping distance of 0.1 to allow for rounding.
        // Comparing with the last entry records one visit per arrival, however many ticks are
        // spent nearby.
        for (int w = 0; w < 3; ++w)
            if (groundDistance(pos(), points[w]) <= 0.11f && (visited.empty() || visited.back() != w)) visited.push_back(w);
    }
    // 10 s at 4 m/s round a 4 m square path of 4+4+5.66 m: more than two laps.
    ASSERT_GE(visited.size(), 6u);
    for (std::size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], static_cast<int>(i % 3)) << i;
}

TEST_F(Movement, PatrolWithoutLoopSucceedsAtTheLastWaypointAndSkipsOnesThatAreGone) {
    board.set("a", ObjectRef(&at("A", {2, 0, 0})));
    auto& gone = at("B", {50, 0, 0});
    board.set("b", ObjectRef(&gone));
    board.set("c", ObjectRef(&at("C", {2, 0, 2})));
    world.destroy(gone);
    world.flushDestroyed();
    run("repeat: false\nroot: {type: Patrol, waypoints: [$a, $b, $c], speed: 2, stoppingDistance: 0.1, loop: false}");
    // A and C together are about 4 m of walking, or 2 s at 2 m/s. Heading for B, 48 m beyond A,
    // would take 24 s.
    EXPECT_EQ(seconds(3.f), Status::Success);
    EXPECT_LT(groundDistance(pos(), {2, 0, 2}), 0.11f);
}

TEST_F(Movement, PatrolPausesAtEachWaypoint) {
    board.set("a", ObjectRef(&at("A", {1, 0, 0})));
    board.set("b", ObjectRef(&at("B", {1, 0, 1})));
    run("root: {type: Patrol, waypoints: [$a, $b], speed: 10, stoppingDistance: 0, pause: 2}");
    // One tick covers the 1 m to A, so the 2 s pause starts at about 0.1 s. The next check at 1.7
    // s falls within it, the last at 2.3 s after it.
    seconds(0.2f);
    EXPECT_NEAR(pos().x, 1.f, 1e-4f);
    seconds(1.5f);
    EXPECT_NEAR(pos().z, 0.f, 1e-4f);  // still waiting at A
    seconds(0.6f);
    EXPECT_GT(pos().z, 0.f);  // on to B
}

TEST_F(Movement, PatrolWithEveryWaypointGoneFails) {
    auto& a = at("A", {1, 0, 0});
    board.set("a", ObjectRef(&a));
    run("root: {type: Patrol, waypoints: [$a]}");
    // The waypoint goes after the tree was bound to it. With nothing left to walk to, the patrol
    // has to fail instead of running on without end.
    world.destroy(a);
    world.flushDestroyed();
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
}

TEST_F(Movement, WithinDistanceMeasuresInSpaceOrOnTheGround) {
    // The target is offset by (3, 4, 0): 5 m in space, as 9 + 16 = 25, and 3 m once the height is
    // left out. Each pair of rows tests a limit at or just below one of these.
    self.transform().setPosition({0, 0, 0});
    board.set("target", ObjectRef(&at("Player", {3, 4, 0})));
    struct Row {
        const char* params;
        Status expected;
    } rows[] = {
        {"distance: 5", Status::Success},                    // exactly at the distance
        {"distance: 4.99", Status::Failure},
        {"distance: 3, horizontal: true", Status::Success},  // the height does not count
        {"distance: 2.9, horizontal: true", Status::Failure},
    };
    for (const Row& r : rows) {
        run(std::string("root: {type: WithinDistance, target: $target, ") + r.params + "}");
        EXPECT_EQ(tree->tick(0.1f), r.expected) << r.params;
    }
}

TEST_F(Movement, MovementTasksWithoutAnObjectFail) {
    // A tree may be created without an object; the task reports the lack when it is ticked.
    tree = TreeInstance::create(parseOrFail("root: {type: MoveTo, point: [1, 0, 0]}"), board, nullptr);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
}

}  // namespace
}  // namespace nh::bt::test
