// BehaviourTreeOwner: a tree running on a scene object inside the frame.
#include "ProbeTasks.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/BehaviourTreeSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// Records the frame handlers around the tree phase.
class FrameProbe : public Component {
public:
    void onUpdate() override { events().push_back("update"); }
    void onLateUpdate() override { events().push_back("late"); }
};

// A task that hands its owner another tree the first time it runs.
class SwapTree : public ActionTask {
public:
    // The registry creates the task, so a test has no instance to hand the tree to; it must set
    // this static before the first frame.
    static inline TreeAssetPtr next;
    Param<std::string> id{"swap"};
    void declare(Params& p) override { p.add("id", id); }

protected:
    // Writing on both sides of SetTree shows whether the task is ended inside that call or only
    // after its update has returned.
    Status onUpdate() override {
        events().push_back(id.get());
        agent()->getComponent<BehaviourTreeOwner>()->SetTree(next);
        events().push_back(id.get() + " done");
        return Status::Running;
    }
    void onEnd(Status, bool interrupted) override { events().push_back(id.get() + (interrupted ? "!" : ":end")); }
};

struct OwnerFixture : ::testing::Test {
    World world;
    TaskRegistry registry = [] {
        TaskRegistry r = testRegistry();
        r.add<SwapTree>("SwapTree");
        return r;
    }();

    // The event list is a static shared by every test in the program, so what earlier tests wrote
    // has to go first.
    void SetUp() override { events().clear(); }
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    TreeAssetPtr tree(const std::string& yaml) {
        auto r = TreeAsset::parse(yaml, "owner-test", registry);
        EXPECT_TRUE(r.ok()) << r.message();
        return r.asset;
    }
    // The object is active from the start, but the tree is assigned before the test steps a frame,
    // so the first frame already ticks it.
    BehaviourTreeOwner& clown(TreeAssetPtr asset) {
        auto& o = world.createObject("Clown");
        auto& owner = o.addComponent<BehaviourTreeOwner>();
        owner.tree = std::move(asset);
        return owner;
    }
};

TEST_F(OwnerFixture, TicksItsTreeOncePerFrameBetweenUpdateAndLateUpdate) {
    auto& owner = clown(tree("root: {type: Mark, id: tree}"));
    owner.object().addComponent<FrameProbe>();
    world.runFrames(2);
    EXPECT_EQ(joined(events()), "update tree late update tree late");
}

TEST_F(OwnerFixture, StartsTicksFromTheFrameOfItsStartOnly) {
    world.stepFrame();
    // Enabled after the start phase of a frame (here by a delayed call), it first ticks next frame.
    auto& o = world.createObject("Late");
    o.setActive(false);
    o.addComponent<BehaviourTreeOwner>().tree = tree("root: {type: Mark, id: tree}");
    // The delay of 0 still waits for the next stepFrame, which activates the object in the middle
    // of that frame.
    world.delayedCalls().invoke(*o.getComponent<BehaviourTreeOwner>(), "Spawn", 0.f, [&] { o.setActive(true); });
    world.stepFrame();
    EXPECT_TRUE(events().empty());
    world.stepFrame();
    EXPECT_EQ(joined(events()), "tree");
}

TEST_F(OwnerFixture, DisablingEndsTheRunningTasksAndEnablingStartsFromTheRoot) {
    auto& owner = clown(tree("root: {type: Sequence, children: [{type: Probe, id: a}, {type: Probe, id: b, script: R}]}"));
    world.stepFrame();
    // The interruption of b is expected right away, with no frame stepped between the deactivation
    // and the check.
    owner.object().setActive(false);
    EXPECT_EQ(joined(events()), "a+ a:S b+ b!");
    world.runFrames(3);
    owner.object().setActive(true);
    world.stepFrame();
    // Probe a runs a second time, which proves a fresh start from the root; resuming would have
    // shown only b.
    EXPECT_EQ(joined(events()), "a+ a:S b+ b! a+ a:S b+");
    // Disabling the component alone, with its object still active, has to end the tasks in the
    // same way.
    owner.setEnabled(false);
    EXPECT_EQ(events().back(), "b!");
}

TEST_F(OwnerFixture, DestroyingTheObjectEndsTheRunningTasks) {
    auto& owner = clown(tree("root: {type: Probe, id: a, script: R}"));
    world.stepFrame();
    world.destroy(owner.object());
    // The frame after destroy() lets the removal finish. From here the checks use only the event
    // list and the system, since the owner reference may no longer be valid.
    world.stepFrame();
    EXPECT_EQ(joined(events()), "a+ a!");
    EXPECT_EQ(world.system<BehaviourTreeSystem>().ownerCount(), 0u);
}

TEST_F(OwnerFixture, SetTreeEndsTheOldTreeRestartsWithTheNewOneAndKeepsTheBlackboard) {
    // The old tree leaves a mark on the blackboard before its probe starts; the new tree's
    // CheckBool needs that mark, so probe new can start only if the board survived the change.
    auto& owner = clown(tree("root: {type: Sequence, children: [{type: SetVariable, variable: seen, bool: true}, "
                             "{type: Probe, id: old, script: R}]}"));
    world.stepFrame();
    owner.SetTree(tree("root: {type: Sequence, children: [{type: CheckBool, value: $seen}, {type: Probe, id: new, script: R}]}"));
    // No frame has run since SetTree: the old task ends at once, while the new tree waits for the
    // next tick.
    EXPECT_EQ(joined(events()), "old+ old!");
    world.stepFrame();
    EXPECT_EQ(joined(events()), "old+ old! new+");
    EXPECT_TRUE(owner.blackboard().get<bool>("seen"));

    // A null tree ends the running one and leaves the owner without an instance.
    owner.SetTree(nullptr);
    world.runFrames(2);
    EXPECT_EQ(joined(events()), "old+ old! new+ new!");
    EXPECT_EQ(owner.instance(), nullptr);
}

TEST_F(OwnerFixture, ATreeAssignedToTheFieldLaterIsTakenUpAtTheNextTick) {
    auto& owner = clown(tree("root: {type: Probe, id: old, script: R}"));
    world.stepFrame();
    owner.tree = tree("root: {type: Mark, id: new}");  // as a scenario's set does
    world.stepFrame();
    // A plain write to the field does nothing until the tick, which then interrupts the old tree
    // and runs the new one in the same frame.
    EXPECT_EQ(joined(events()), "old+ old! new");
}

TEST_F(OwnerFixture, SetTreeFromInsideItsOwnTickTakesEffectWhenTheTickEnds) {
    SwapTree::next = tree("root: {type: Mark, id: next}");
    clown(tree("root: {type: SwapTree, id: swap}"));
    world.runFrames(2);
    // In frame one the task writes swap, calls SetTree, writes swap done and is interrupted only
    // after its update returns. Frame two ticks the new tree once. Ending the task inside the call
    // would pull it away while its own code is running.
    EXPECT_EQ(joined(events()), "swap swap done swap! next");
}

TEST_F(OwnerFixture, SceneVariablesTakeTheTypesTheTreeExpects) {
    auto& o = world.createObject("Clown");
    o.setActive(false);
    auto& owner = o.addComponent<BehaviourTreeOwner>();
    // The tree fixes two types: runSpeed by its declaration as float, and laps as int through the
    // count parameter of Repeat. It does not mention home or targetObject, which arrive with the
    // types of their values.
    owner.tree = tree("variables: {runSpeed: float}\nroot: {type: Repeat, count: $laps, child: {type: Wait, seconds: $runSpeed}}");
    // The scene gives an int where the tree wants a float, and below a double where it wants an
    // int; 3.0 converts because it is a whole number.
    owner.variables.set("runSpeed", nh::Value(2));
    owner.variables.set("laps", nh::Value(3.0));
    owner.variables.set("home", nh::Value(glm::vec3(1, 2, 3)));
    owner.variables.set("targetObject", nh::Value(Ref<SceneObject>(&o)));
    // Activation alone brings the variables to the blackboard; the checks below run without a
    // frame.
    o.setActive(true);
    EXPECT_FLOAT_EQ(owner.blackboard().get<float>("runSpeed"), 2.f);
    EXPECT_EQ(owner.blackboard().get<int>("laps"), 3);
    EXPECT_EQ(owner.blackboard().get<glm::vec3>("home"), glm::vec3(1, 2, 3));
    EXPECT_EQ(owner.blackboard().get<ObjectRef>("targetObject").get(), &o);

    LogCapture cap;
    // 2.5 has no exact int value, so it is refused with false and a log line instead of being
    // rounded.
    EXPECT_FALSE(owner.setVariable("laps", nh::Value(2.5)));
    EXPECT_TRUE(cap.contains("BehaviourTreeOwner on 'Clown': variable 'laps' cannot take the value '2.5' (it is int)"));
}

TEST_F(OwnerFixture, ATreeThatDoesNotFitItsBlackboardRunsNothingAndSaysSo) {
    auto& owner = clown(tree("root: {type: CheckBool, value: $seen}"));
    // The board already holds seen as an int, while the tree binds it as a bool.
    owner.blackboard().set("seen", 5);
    LogCapture cap;
    world.runFrames(3);
    EXPECT_EQ(owner.instance(), nullptr);
    // Three frames but one message: the failure is not logged again on each tick.
    EXPECT_EQ(cap.count("BehaviourTreeOwner on 'Clown': tree 'owner-test' does not run"), 1);
    EXPECT_TRUE(cap.containsSubstring("'$seen' is bound by parameter 'value' of CheckBool as bool"));
}

TEST_F(OwnerFixture, GameTimeDrivesTheTreeAndStandsStillAtTimeScaleZero) {
    auto& owner = clown(tree("repeat: false\nroot: {type: Wait, seconds: 1}"));
    // Each frame lasts 0.1 s. The frame that starts Wait adds no time to it, so the 1 s is full
    // after ten more frames: nine leave it running and the tenth ends it. The 50 frames at scale 0
    // would otherwise have been 5 s.
    world.setSimulatedFrameRate(10);
    world.stepFrame();
    world.time().setTimeScale(0.f);
    world.runFrames(50);
    EXPECT_EQ(owner.status(), Status::Running);
    world.time().setTimeScale(1.f);
    world.runFrames(9);
    EXPECT_EQ(owner.status(), Status::Running);
    world.stepFrame();
    EXPECT_EQ(owner.status(), Status::Success);
}

// A system whose routine phase activates an object holding the first tree owner of
// the world: the behaviour-tree system is created while the world walks its systems.
class Activator : public EngineSystem {
public:
    explicit Activator(World&) {}
    SceneObject* target = nullptr;
    void onRoutines(World&) override {
        if (target) target->setActive(true);
        // Cleared so that the activation happens in one frame only.
        target = nullptr;
    }
};

TEST_F(OwnerFixture, AnOwnerFirstEnabledInsideAnotherSystemsPhaseRunsItsTree) {
    auto& o = world.createObject("Clown");
    o.setActive(false);
    o.addComponent<BehaviourTreeOwner>().tree = tree("root: {type: Mark, id: tree}");
    world.system<Activator>().target = &o;
    world.runFrames(3);
    // Three frames give two ticks: the first one only activates the object, and the tree runs in
    // the second and third.
    EXPECT_EQ(joined(events()), "tree tree");
}

}  // namespace
}  // namespace nh::bt::test
