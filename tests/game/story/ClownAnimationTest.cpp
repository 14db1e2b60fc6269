// The clown's limbs follow his movement, his head the player in sight, and both
// arms reach out when the player is close.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/story/ClownAnimation.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

// A clown made of bare child objects without meshes: the tests read rotations from the parts, and
// the head yaw and lunge from the component.
struct ClownModel : ::testing::Test {
    nh::World world;
    nh::SceneObject* clown = nullptr;
    nh::SceneObject* player = nullptr;
    game::ClownAnimation* anim = nullptr;
    nh::SceneObject *head = nullptr, *leftLeg = nullptr, *rightArm = nullptr;

    void SetUp() override {
        world.makeCurrent();
        player = &world.createObject("Player");
        player->setTag("Player");
        player->transform().setPosition({0.f, 0.f, 20.f});  // far away at first
        clown = &world.createObject("Clown");
        head = &world.createObject("Head", clown);
        // The sight and reach tests put the player at this same height, so the line from the head
        // to the player is level.
        head->transform().setLocalPosition({0.f, 0.7f, 0.f});
        auto& body = world.createObject("Body", clown);
        auto& leftArm = world.createObject("Left Arm", clown);
        rightArm = &world.createObject("Right Arm", clown);
        leftLeg = &world.createObject("Left Leg", clown);
        auto& rightLeg = world.createObject("Right Leg", clown);
        anim = &clown->addComponent<game::ClownAnimation>();
        anim->head = head;
        anim->body = &body;
        anim->leftArm = &leftArm;
        anim->rightArm = rightArm;
        anim->leftLeg = leftLeg;
        anim->rightLeg = &rightLeg;
        // The first frame runs with every part assigned and the player 20 m away, so tests begin
        // with neither head nor arms drawn to the player.
        world.stepFrame();
    }

    // The largest angle the left leg reaches from its rest over `frames` frames.
    float legSwingWhileMoving(float metresPerFrame, int frames) {
        float widest = 0.f;
        for (int i = 0; i < frames; ++i) {
            // Nothing but the position is changed, so the animation has to work out the speed from
            // how far the clown moved since the last frame.
            clown->transform().translate({0.f, 0.f, metresPerFrame}, nh::Space::World);
            world.stepFrame();
            // The angle has no sign, so forward and backward swings count alike. The largest one
            // is kept because a swinging leg passes through its rest position again and again.
            widest = std::max(widest, glm::degrees(glm::angle(leftLeg->transform().localRotation())));
        }
        return widest;
    }
};

TEST_F(ClownModel, StandingStillKeepsHisLegsAtRest) {
    EXPECT_LT(legSwingWhileMoving(0.f, 60), 1.f);
}

TEST_F(ClownModel, LegsSwingWhileHeWalksAndFartherWhileHeRuns) {
    const float walk = legSwingWhileMoving(1.5f / 60.f, 120);  // 1.5 m/s
    EXPECT_GT(walk, 10.f);
    // Walking covered 3 m and this run adds 8 m along z, which leaves the player 9 m away and the
    // arms out of the picture.
    const float run = legSwingWhileMoving(4.f / 60.f, 120);    // 4 m/s
    EXPECT_GT(run, walk + 5.f);
}

TEST_F(ClownModel, HeadTurnsTowardAPlayerInSightAndStaysAheadWithoutOne) {
    player->transform().setPosition({5.f, 0.7f, 5.f});  // 45 degrees to his right, 7 m off
    // The head turns over several frames; 90 of them give it time to settle within the 3 degrees
    // allowed.
    for (int i = 0; i < 90; ++i) world.stepFrame();
    EXPECT_NEAR(anim->headYaw(), 45.f, 3.f);

    auto& wall = world.createObject("Wall");  // between them: out of sight
    wall.transform().setPosition({2.5f, 0.7f, 2.5f});
    // The box stands halfway and spans 1.5 to 3.5 in x and z and -0.8 to 2.2 in y, so the line
    // from the head to the player runs through its middle.
    wall.addComponent<nh::BoxCollider>().size = {2.f, 3.f, 2.f};
    for (int i = 0; i < 90; ++i) world.stepFrame();
    EXPECT_NEAR(anim->headYaw(), 0.f, 3.f);
}

TEST_F(ClownModel, ArmsReachForwardWhenThePlayerIsWithinReach) {
    player->transform().setPosition({0.f, 0.7f, 1.f});
    for (int i = 0; i < 30; ++i) world.stepFrame();
    EXPECT_GT(anim->lunge(), 0.9f);
    // Turns the direction of a hanging arm, straight down, by the arm's rotation. A z above 0.9
    // means it points within about 26 degrees of straight ahead.
    const glm::vec3 hand = rightArm->transform().localRotation() * glm::vec3(0.f, -1.f, 0.f);
    EXPECT_GT(hand.z, 0.9f) << "the arm points forward, toward the player";
}

}  // namespace
