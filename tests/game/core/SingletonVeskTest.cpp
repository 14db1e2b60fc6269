/*
 * Exercises SingletonVesk through a minimal subclass: Instance returns the known component, finds
 * one in the scene or creates it, and later copies remove themselves. The instance is static, so
 * it is reset around each test.
 */
#include "engine/core/World.h"
#include "game/core/SingletonVesk.h"

#include <gtest/gtest.h>

namespace {

class Solo : public game::SingletonVesk<Solo> {};

struct SingletonVeskScene : ::testing::Test {
    nh::World world;
    void SetUp() override { Solo::ResetStatics(); }
    void TearDown() override { Solo::ResetStatics(); }
};

using SingletonVesk = SingletonVeskScene;

TEST_F(SingletonVesk, InstanceCreatesOneObjectNamedAfterTheType) {
    const std::size_t before = world.objectCount();
    Solo* first = Solo::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "Solo");
    EXPECT_EQ(Solo::Instance(), first);
    // Repeated calls add one object in total, and it lives in the persistent scene.
    EXPECT_EQ(world.objectCount(), before + 1);
    EXPECT_TRUE(first->object().scene()->isPersistent());
}

TEST_F(SingletonVesk, InstanceFindsOneAlreadyInTheScene) {
    auto& existing = world.createObject("Placed").addComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &existing);
}

TEST_F(SingletonVesk, ALaterOneDestroysItsOwnObject) {
    Solo* first = Solo::Instance();
    auto& second = world.createObject("Second");
    second.addComponent<Solo>();
    // Marked as soon as the component is added, but still findable until the frame ends.
    EXPECT_TRUE(second.destroying());
    world.stepFrame();
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(world.findObjectByName("Second"), nullptr);
}

}  // namespace
