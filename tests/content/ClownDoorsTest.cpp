// Jollock in the shipped level keeps to its doors: patrolling the house for two
// minutes, he never gets into the locked bedroom or study, and the kitchen and
// living room doors open for him on his way in.
#include "ShippedLevel.h"
#include "game/interactables/Door.h"

namespace {

TEST(Scene1, JollockNeverEntersALockedRoomAndTheUnlockedDoorsOpenForHim) {
    ShippedLevel level;
    ASSERT_TRUE(level.loaded);
    nh::World& world = level.world;
    // The player waits out of his way, in the living room's corner by the TV.
    nh::SceneObject* player = world.findObjectByPath("Player");
    ASSERT_NE(player, nullptr);
    player->transform().setPosition({7.3f, 0.98f, -5.4f});
    nh::SceneObject* clown = world.findObjectByPath("Clowns/Jollock Hall");
    ASSERT_NE(clown, nullptr);
    clown->setActive(true);
    auto* kitchen = world.findObjectByPath("House/Doors/Kitchen Door")->getComponent<game::Door>();
    auto* living = world.findObjectByPath("House/Doors/Living Room Door")->getComponent<game::Door>();

    bool inLockedRoom = false, inKitchen = false, inLiving = false, kitchenOpened = false, livingOpened = false;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        world.stepFrame();
        const glm::vec3 p = clown->transform().position();
        inLockedRoom |= p.z > 1.7f;  // past the hall's north wall: the bedroom or the study
        inKitchen |= p.x < -2.6f && p.z < -1.7f;
        inLiving |= p.x > 2.6f && p.z < -1.7f;
        kitchenOpened |= kitchen->isOpen;
        livingOpened |= living->isOpen;
    }
    EXPECT_FALSE(inLockedRoom);
    EXPECT_TRUE(inKitchen);
    EXPECT_TRUE(inLiving);
    EXPECT_TRUE(kitchenOpened);
    EXPECT_TRUE(livingOpened);
}

}  // namespace
