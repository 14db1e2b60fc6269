// Tasks that act on other engine objects: the animator and the senses.
#include "ProbeTasks.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

struct SceneTasks : ::testing::Test {
    World world;
    Blackboard board;
    SceneObject& self = world.createObject("Clown");
    std::unique_ptr<TreeInstance> tree;

    Status runOnce(const std::string& yaml) {
        tree = TreeInstance::create(parseOrFail("repeat: false\nroot: " + yaml), board, &self);
        EXPECT_TRUE(tree);
        return tree ? tree->tick(0.1f) : Status::Failure;
    }
};

TEST_F(SceneTasks, SetAnimatorTriggerSetsItOnTheAnimatorOfTheObjectOrItsChildren) {
    auto& body = world.createObject("Body", &self);
    auto& animator = body.addComponent<Animator>();
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Run}"), Status::Success);
    EXPECT_TRUE(animator.isTriggerSet("Run"));

    auto& door = world.createObject("Door");
    auto& doorAnimator = door.addComponent<Animator>();
    board.set("door", ObjectRef(&door));
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Open, target: $door}"), Status::Success);
    EXPECT_TRUE(doorAnimator.isTriggerSet("Open"));
    EXPECT_FALSE(animator.isTriggerSet("Open"));
}

TEST_F(SceneTasks, SetAnimatorTriggerWithoutAnAnimatorFailsWithAWarning) {
    LogCapture cap;
    EXPECT_EQ(runOnce("{type: SetAnimatorTrigger, trigger: Run}"), Status::Failure);
    EXPECT_TRUE(cap.contains("behaviour tree '<test>': SetAnimatorTrigger finds no Animator on 'Clown'"));
}

}  // namespace
}  // namespace nh::bt::test
