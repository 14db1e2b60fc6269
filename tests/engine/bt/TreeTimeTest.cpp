// Cooldown and Wait run on the tree's game time, fed by the frames' steps.
#include "ProbeTasks.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

std::string ticksOf(TreeInstance& tree, int n, float dt) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        Status s = tree.tick(dt);
        out += s == Status::Success ? 'S' : s == Status::Failure ? 'F' : 'R';
    }
    return out;
}

int starts(const std::string& id) {
    int n = 0;
    for (auto& e : events()) n += e == id + "+";
    return n;
}

TEST(Cooldown, RefusesItsChildUntilTheSecondsHavePassedSinceItFinished) {
    events().clear();
    auto asset = parseOrFail("root: {type: Cooldown, seconds: 2, child: {type: Probe, id: a, script: S}}");
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    // Ticks at 0.5 s steps: the child runs at t = 0.5, then again at t = 2.5 and 4.5.
    EXPECT_EQ(ticksOf(*tree, 9, 0.5f), "SFFFSFFFS");
    EXPECT_EQ(starts("a"), 3);
}

TEST(Cooldown, CountsFromTheEndOfALongRunningChildAndOutlastsRestartsOfItsBranch) {
    events().clear();
    // The sequence restarts every tick after the cooldown fails; the cooldown stays.
    auto asset = parseOrFail(R"(
root:
  type: Selector
  children:
    - {type: Cooldown, seconds: 1, child: {type: Probe, id: a, script: RRS}}
    - {type: Probe, id: idle, script: S}
)");
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    // a runs three ticks (ends at t = 1.5); idle runs at t = 2.0 while a cools down; a runs
    // again at t = 2.5 (finishing at once) and idle at t = 3.0.
    EXPECT_EQ(ticksOf(*tree, 6, 0.5f), "RRSSSS");
    EXPECT_EQ(starts("a"), 2);
    EXPECT_EQ(starts("idle"), 2);
}

TEST(Cooldown, AnInterruptedChildStartsNoCooldown) {
    events().clear();
    Blackboard board;
    board.set("go", true);
    auto asset = parseOrFail(R"(
root:
  type: Sequence
  dynamic: true
  children:
    - {type: CheckBool, value: $go}
    - {type: Cooldown, seconds: 10, child: {type: Probe, id: a, script: R}}
)");
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    tree->tick(0.5f);
    board.set("go", false);
    EXPECT_EQ(tree->tick(0.5f), Status::Failure);
    board.set("go", true);
    EXPECT_EQ(tree->tick(0.5f), Status::Running);
    EXPECT_EQ(joined(events()), "a+ a! a+");
}

TEST(Wait, SucceedsAfterItsSecondsOfGameTimeAndStandsStillAtTimeScaleZero) {
    auto asset = parseOrFail("repeat: false\nroot: {type: Wait, seconds: 1}");
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tick(1.f / 60.f), Status::Running);  // the starting tick counts as time 0
    for (int i = 0; i < 100; ++i) EXPECT_EQ(tree->tick(0.f), Status::Running);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(tree->tick(1.f / 60.f), Status::Running) << i;
    EXPECT_EQ(tree->tick(1.f / 60.f), Status::Success);
}

TEST(Wait, TreatsABadFrameStepAsNoTime) {
    auto asset = parseOrFail("repeat: false\nroot: {type: Wait, seconds: 1}");
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    tree->tick(0.f);
    EXPECT_EQ(tree->tick(std::numeric_limits<float>::quiet_NaN()), Status::Running);
    EXPECT_EQ(tree->tick(-5.f), Status::Running);
    EXPECT_DOUBLE_EQ(tree->time(), 0.0);
    EXPECT_EQ(tree->tick(1.f), Status::Success);
}

}  // namespace
}  // namespace nh::bt::test
