/*
 * Walks an agent through a small walled room to check its paths, speed, stopping and warping. Box
 * colliders supply the geometry, NavMesh::Build() turns it into a mesh, and the agent then moves
 * its object a little in each frame the world runs. Positions therefore only change while frames
 * run. A destination may be set before a mesh exists, and a later build makes the agent plan
 * again.
 */
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

namespace nh {
namespace {

// The position is the centre of the box: the floor, 1 m thick and centred at y = -0.5, has its top
// at 0.
SceneObject& box(World& w, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// A 20 x 20 m room (floor top at y = 0) with a wall from x = -6 to 6 across z = 0.
struct Room {
    // The world has to be declared first, since the initializers below create their objects in it
    // and members are initialized in declaration order.
    World w;
    SceneObject& floor = box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& wall = box(w, "Wall", {0, 1, 0}, {12, 2, 1});
};

SceneObject& agentAt(World& w, const glm::vec3& at) {
    SceneObject& o = w.createObject("Clown");
    o.transform().setPosition(at);
    o.addComponent<NavMeshAgent>();
    return o;
}

TEST(NavMeshAgent, ArrivesAtItsDestinationAroundAnObstacle) {
    Room room;
    // The player's capsule is not part of the mesh: it is no obstacle for the build.
    room.w.createObject("Player").addComponent<CharacterController>();
    ASSERT_TRUE(room.w.system<NavMesh>().Build());
    SceneObject& clown = agentAt(room.w, {0, 0, -5});
    auto& agent = *clown.getComponent<NavMeshAgent>();
    agent.speed = 4.f;
    room.w.stepFrame();

    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GE(agent.corners().size(), 3u);
    const float pathLength = agent.remainingDistance();
    // Even hugging the wall, the way is 7.5 m to its end at x = 6, 1 m past its thickness and 7.5
    // m back, 16 m in total. Keeping clear of the wall makes it longer.
    EXPECT_GT(pathLength, 16.f);

    bool throughWall = false;
    double seconds = 0.0;
    // The time limit keeps a stuck agent from looping forever; at 4 m/s the walk needs little more
    // than 4 seconds.
    while (!agent.arrived() && seconds < 20.0) {
        room.w.stepFrame();
        seconds += 1.0 / room.w.simulatedFrameRate();
        const glm::vec3 p = clown.transform().position();
        // These bounds are the wall's footprint, half of 12 m by half of 1 m around the origin.
        throughWall |= std::abs(p.x) < 6.f && std::abs(p.z) < 0.5f;
    }
    ASSERT_TRUE(agent.arrived());
    EXPECT_FALSE(throughWall);
    EXPECT_GE(seconds, pathLength / agent.speed) << "no faster than its speed";
    EXPECT_NEAR(glm::distance(clown.transform().position(), glm::vec3(0, 0, 5)), 0.f, 0.1f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.f);
    EXPECT_GT(clown.transform().forward().z, 0.5f) << "faces the way it walked";
}

TEST(NavMeshAgent, StopsShortByTheStoppingDistanceAndHoldsWhileStopped) {
    Room room;
    room.w.system<NavMesh>().Build();
    SceneObject& clown = agentAt(room.w, {-8, 0, -5});
    auto& agent = *clown.getComponent<NavMeshAgent>();
    agent.stoppingDistance = 2.f;
    ASSERT_TRUE(agent.SetDestination({8, 0, -5}));

    room.w.runFrames(30);
    const glm::vec3 held = clown.transform().position();
    // Stopping pauses the agent but keeps its path, so clearing the flag later lets it go on
    // without a new request.
    agent.isStopped = true;
    room.w.runFrames(30);
    EXPECT_EQ(clown.transform().position(), held);
    EXPECT_TRUE(agent.hasPath());
    room.w.time().setTimeScale(0.f);
    agent.isStopped = false;
    room.w.runFrames(30);
    EXPECT_EQ(clown.transform().position(), held) << "game time stands still";
    room.w.time().setTimeScale(1.f);
    room.w.runFor(8.0);
    EXPECT_TRUE(agent.arrived());
    // The destination is x = 8 and the stopping distance 2, so it comes to rest at 6.
    EXPECT_NEAR(clown.transform().position().x, 6.f, 0.1f);
}

TEST(NavMeshAgent, RequestBeforeTheSceneBuildsItsMeshIsKeptAndRebuildsAreFollowed) {
    Room room;
    room.w.createObject("Navigation").addComponent<NavMeshSurface>();  // builds when it starts
    SceneObject& clown = agentAt(room.w, {0, 0, -5});
    auto& agent = *clown.getComponent<NavMeshAgent>();
    // No mesh exists yet, so the request is accepted and stays pending until one is built.
    EXPECT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());

    room.w.runFrames(20);
    EXPECT_TRUE(room.w.system<NavMesh>().ready());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 12.f) << "the way round the wall";

    // The wall goes and the mesh is rebuilt: the agent takes the now open way.
    room.wall.setActive(false);
    room.w.system<NavMesh>().Build();
    room.w.stepFrame();
    // Straight across is 10 m; the small allowance covers the distance the agent had already
    // walked sideways towards the wall's end.
    EXPECT_LT(agent.remainingDistance(), 10.5f);
    room.w.runFor(5.0);
    EXPECT_TRUE(agent.arrived());
}

TEST(NavMeshAgent, WarpPlacesTheAgentOnTheMeshAndDropsItsPath) {
    Room room;
    room.w.system<NavMesh>().Build();
    SceneObject& clown = agentAt(room.w, {0, 0, -5});
    auto& agent = *clown.getComponent<NavMeshAgent>();
    agent.SetDestination({0, 0, 5});
    // The target is 3 m above the floor. It is dropped onto the mesh with x unchanged.
    ASSERT_TRUE(agent.Warp({7, 3, 7}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(clown.transform().position().y, 0.f, 0.02f);
    EXPECT_NEAR(clown.transform().position().x, 7.f, 1e-3f);
    // The floor ends 10 m from the centre, so there is no mesh near enough and the warp is
    // refused.
    EXPECT_FALSE(agent.Warp({60, 0, 60})) << "far from any polygon";
}

}  // namespace
}  // namespace nh
