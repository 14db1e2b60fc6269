// Navigation and physics components set up from a scene file.
#include "engine/EngineTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace nh {
namespace {

TEST(NavSceneFile, AgentFromASceneWalksThroughTheDoorwayTheMeshLeavesOpen) {
    World world;
    content::Registry registry;
    content::registerEngineTypes(registry);
    // The registry is filled and handed to the loader before the scene file is read.
    content::SceneLoader::of(world).setRegistry(registry);
    ASSERT_TRUE(content::SceneLoader::of(world).loadSceneFile(std::string(NH_TEST_DIR) + "/door_room.yaml"));
    world.stepFrame();  // the surface builds the mesh when it starts

    SceneObject* clown = world.findObjectByName("Clown");
    ASSERT_NE(clown, nullptr);
    auto* agent = clown->getComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // Fields of several components are checked before the walk, so that a wrong load is told apart
    // from wrong navigation.
    EXPECT_EQ(agent->speed, 5.f);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_TRUE(clown->getComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(clown->getComponent<CapsuleCollider>()->center, glm::vec3(0, 0.9f, 0));
    EXPECT_EQ(world.findObjectByName("WallLeft")->getComponent<BoxCollider>()->size, glm::vec3(9, 2, 0.4f));
    ASSERT_TRUE(world.system<NavMesh>().ready());
    EXPECT_EQ(world.system<NavMesh>().settings.agentRadius, 0.4f);

    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // Two corners are just the start and the end; a detour would add a third.
    EXPECT_EQ(agent->corners().size(), 2u) << "straight through the doorway";
    // At 5 m/s this allows up to 15 m of travel.
    world.runFor(3.0);
    EXPECT_TRUE(agent->arrived());
    // The destination's z of 5 less the stopping distance of 0.5.
    EXPECT_NEAR(clown->transform().position().z, 4.5f, 0.1f);

    // The door itself still blocks rays on its layer.
    RaycastHit hit;
    // The ray runs from z = -3 to 7 at a height of 1 m and tests layer 21 alone, so a collider on
    // another layer cannot be hit in the door's place.
    ASSERT_TRUE(Physics::Raycast({0, 1, -3}, {0, 0, 1}, hit, 10.f, LayerMask::of({21})));
    EXPECT_EQ(hit.object, world.findObjectByName("Door"));
}

}  // namespace
}  // namespace nh
