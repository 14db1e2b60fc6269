// What composites and decorators report tick by tick, and which children they start,
// end and interrupt.
#include "ProbeTasks.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// A probe reports one letter of its script per tick: S success, F failure, R running. The position
// carries over when the probe is started again, and the last letter repeats once the script is
// used up. In the event log "a+" is a start, "a:S" an end with its result and "a!" an
// interruption.
std::string P(const char* id, const char* script) {
    return std::string("{type: Probe, id: ") + id + ", script: " + script + "}";
}
// The three named types take a list under "children"; anything else is written as a decorator with
// a single "child", so pass it exactly one. For example, Repeat with "count: 3" and child X
// becomes {type: Repeat, count: 3, child: X}. A further composite type has to be added to the
// comparison below.
std::string node(const std::string& type, const std::string& extra, std::initializer_list<std::string> children) {
    std::string list;
    for (auto& c : children) list += (list.empty() ? "" : ", ") + c;
    std::string key = (type == "Sequence" || type == "Selector" || type == "Parallel") ? "children: [" + list + "]"
                                                                                      : "child: " + list;
    return "{type: " + type + (extra.empty() ? "" : ", " + extra) + ", " + key + "}";
}

char letter(Status s) { return s == Status::Success ? 'S' : s == Status::Failure ? 'F' : 'R'; }

// One row of the table. The length of statuses also sets how many times the tree is ticked.
struct Case {
    const char* what;
    std::string root;
    const char* statuses;  // one letter per tick
    const char* events;    // what the probes saw, in order
    // GoogleTest finds this through the argument's type and prints the description when it names a
    // failing parameter.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class CompositeSemantics : public ::testing::TestWithParam<Case> {};

TEST_P(CompositeSemantics, ReportsAndStartsAsDocumented) {
    const Case& c = GetParam();
    // The event log is shared by the probes of all trees, so what an earlier test left must go
    // first.
    events().clear();
    // Without "repeat: false" a finished root would start again on the next tick, and rows such as
    // "FF" with a single "a+" would not hold.
    auto asset = parseOrFail("repeat: false\nroot: " + c.root);
    ASSERT_TRUE(asset);
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    std::string got;
    for (std::size_t i = 0; c.statuses[i]; ++i) got += letter(tree->tick(0.1f));
    EXPECT_EQ(got, c.statuses) << c.what;
    EXPECT_EQ(joined(events()), c.events) << c.what;
}

// Reading a row: for the sequence of "RS" and "RS", tick 1 leaves a running, tick 2 ends a and
// starts b at once, and tick 3 ends b, hence "RRS". Repeat with count 3 reports R after its first
// two runs, S after the third, and the fourth tick shows the kept result. In a parallel, a
// finished child waits without being ticked again, so "RS" beside "RRS" logs a:S once. Left unset,
// its policies are success all and failure one.
INSTANTIATE_TEST_SUITE_P(
    Table, CompositeSemantics,
    ::testing::Values(
        Case{"sequence runs all children while they succeed", node("Sequence", "", {P("a", "S"), P("b", "S")}), "S",
             "a+ a:S b+ b:S"},
        Case{"sequence stops at the first failure", node("Sequence", "", {P("a", "F"), P("b", "S")}), "FF", "a+ a:F"},
        Case{"sequence resumes at its running child", node("Sequence", "", {P("a", "RS"), P("b", "RS")}), "RRS",
             "a+ a:S b+ b:S"},
        Case{"selector stops at the first success", node("Selector", "", {P("a", "F"), P("b", "S"), P("c", "S")}), "S",
             "a+ a:F b+ b:S"},
        Case{"selector fails when every child fails", node("Selector", "", {P("a", "F"), P("b", "F")}), "F",
             "a+ a:F b+ b:F"},
        Case{"selector resumes at its running child", node("Selector", "", {P("a", "F"), P("b", "RF"), P("c", "S")}),
             "RS", "a+ a:F b+ b:F c+ c:S"},
        Case{"parallel with success all waits for every child",
             node("Parallel", "", {P("a", "RS"), P("b", "RRS")}), "RRS", "a+ b+ a:S b:S"},
        Case{"parallel with success one ends at the first success and interrupts the rest",
             node("Parallel", "success: one", {P("a", "RS"), P("b", "R")}), "RS", "a+ b+ a:S b!"},
        Case{"parallel with failure one fails at the first failure",
             node("Parallel", "", {P("a", "RF"), P("b", "R")}), "RF", "a+ b+ a:F b!"},
        Case{"parallel with failure all fails when all finish without the success policy",
             node("Parallel", "failure: all", {P("a", "F"), P("b", "RS")}), "RF", "a+ a:F b+ b:S"},
        Case{"parallel with success one and failure all succeeds on one success",
             node("Parallel", "success: one, failure: all", {P("a", "F"), P("b", "RS")}), "RS", "a+ a:F b+ b:S"},
        Case{"inverter swaps success and failure and passes running",
             node("Inverter", "", {P("a", "RS")}), "RF", "a+ a:S"},
        Case{"inverter turns failure into success", node("Inverter", "", {P("a", "F")}), "S", "a+ a:F"},
        Case{"repeat runs its child count times, one run per tick", node("Repeat", "count: 3", {P("a", "S")}), "RRSS",
             "a+ a:S a+ a:S a+ a:S"},
        Case{"repeat ignores failures and reports the last run", node("Repeat", "count: 2", {P("a", "FS")}), "RS",
             "a+ a:F a+ a:S"},
        Case{"repeat zero succeeds without running its child", node("Repeat", "count: 0", {P("a", "S")}), "S", ""},
        Case{"repeat forever never ends", node("Repeat", "", {P("a", "FS")}), "RRR", "a+ a:F a+ a:S a+ a:S"},
        Case{"until failure succeeds when its child fails", node("UntilFailure", "", {P("a", "SSF")}), "RRS",
             "a+ a:S a+ a:S a+ a:F"},
        Case{"until success succeeds when its child succeeds", node("UntilSuccess", "", {P("a", "FRS")}), "RRS",
             "a+ a:F a+ a:S"},
        Case{"a finished non-repeating tree keeps its result", node("Sequence", "", {P("a", "F")}), "FFF", "a+ a:F"}));

TEST(CompositeSemantics, RepeatingTreeStartsTheRootAgainOnTheNextTick) {
    events().clear();
    auto asset = parseOrFail("root: " + node("Sequence", "", {P("a", "S"), P("b", "RS")}));
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    // The success is reported even though the tree repeats. The third tick starts both children
    // again; b has used up "RS" and stays at S, so that round takes a single tick.
    EXPECT_EQ(tree->tick(0.1f), Status::Success);
    EXPECT_EQ(tree->tick(0.1f), Status::Success);
    EXPECT_EQ(joined(events()), "a+ a:S b+ b:S a+ a:S b+ b:S");
}

// A dynamic composite re-evaluates the children before its running one every tick.
struct DynamicFixture : ::testing::Test {
    Blackboard board;
    std::unique_ptr<TreeInstance> tree;
    // flag is true after this call whatever it was before, so a test that needs it false changes
    // it afterwards. A failed ASSERT_TRUE leaves just this void function, and the tree is handed
    // over through the member.
    void make(const std::string& root) {
        events().clear();
        board.set("flag", true);
        tree = TreeInstance::create(parseOrFail("root: " + root), board);
        ASSERT_TRUE(tree);
    }
};

TEST_F(DynamicFixture, DynamicSequenceInterruptsItsRunningChildWhenAnEarlierConditionFails) {
    make(node("Sequence", "dynamic: true", {"{type: CheckBool, value: $flag}", P("a", "R")}));
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    // The guard is checked again on each tick although a is the running child, so this change ends
    // a on the next tick.
    board.set("flag", false);
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    EXPECT_EQ(joined(events()), "a+ a!");
}

TEST_F(DynamicFixture, DynamicSequenceRechecksGuardsButDoesNotRunFinishedActionsAgain) {
    // hidden is created as false by its binding, and the Inverter turns that into a guard that
    // succeeds.
    make(node("Sequence", "dynamic: true",
              {"{type: Inverter, child: {type: CheckBool, value: $hidden}}", P("a", "S"), P("b", "R")}));
    tree->tick(0.1f);
    // This second tick checks the guard again but leaves a alone, as the single "a+" in the log
    // proves. Otherwise a finished action would be repeated for as long as b runs.
    tree->tick(0.1f);
    board.set("hidden", true);
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    EXPECT_EQ(joined(events()), "a+ a:S b+ b!");
}

TEST_F(DynamicFixture, PlainSequenceDoesNotLookBackAtItsConditions) {
    make(node("Sequence", "", {"{type: CheckBool, value: $flag}", P("a", "RRS")}));
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    // The condition has already succeeded and the plain sequence resumes at a, so the change goes
    // unnoticed.
    board.set("flag", false);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    EXPECT_EQ(tree->tick(0.1f), Status::Success);
    EXPECT_EQ(joined(events()), "a+ a:S");
}

TEST_F(DynamicFixture, DynamicSelectorSwitchesToAHigherPriorityBranchThatStopsFailing) {
    board.set("flag", false);
    make(node("Selector", "dynamic: true",
              {node("Sequence", "", {"{type: CheckBool, value: $chase}", P("chase", "R")}), P("patrol", "R")}));
    board.set("chase", false);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    // The upper branch now gets past its condition and runs, which takes over from patrol. The
    // status is Running before and after, so the event log is the one place where the switch
    // shows.
    board.set("chase", true);
    EXPECT_EQ(tree->tick(0.1f), Status::Running);
    // The higher branch starts before the lower one is interrupted (see docs/behaviour-trees.md).
    EXPECT_EQ(joined(events()), "patrol+ chase+ patrol!");
}

TEST(TreeInstance, StopEndsRunningTasksAndTheNextTickStartsFromTheRoot) {
    events().clear();
    auto asset = parseOrFail("root: " + node("Sequence", "", {P("a", "S"), P("b", "R")}));
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    tree->tick(0.1f);
    tree->stop();
    // Stopping interrupts b, the running child. The next tick begins at a again, though a had
    // already succeeded, and not at b.
    EXPECT_FALSE(tree->root().running());
    tree->tick(0.1f);
    EXPECT_EQ(joined(events()), "a+ a:S b+ b! a+ a:S b+");
}

TEST(TreeInstance, ATaskThatThrowsStopsTheTreeWithOneErrorLine) {
    events().clear();
    auto asset = parseOrFail("name: thrower\nroot: " + node("Parallel", "", {P("a", "R"), "{type: Boom, name: kaboom}"}));
    Blackboard board;
    auto tree = TreeInstance::create(asset, board);
    ASSERT_TRUE(tree);
    // The capture begins after creation, so its count covers just the two ticks: the second one
    // fails without logging again.
    LogCapture cap;
    // The parallel starts a first, and Boom throws within the same tick. The exception does not
    // reach the caller; it becomes a Failure.
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    EXPECT_TRUE(tree->halted());
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("behaviour tree 'thrower': task kaboom (Boom) threw (boom); the tree stops"));
    EXPECT_EQ(joined(events()), "a+ a!");  // the running probe was ended
}

}  // namespace
}  // namespace nh::bt::test
