// Shared variables and the fields of tasks bound to them.
#include "ProbeTasks.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

TEST(Blackboard, KeepsEachVariableWithTheTypeItWasCreatedWith) {
    Blackboard b;
    // The first set fixes a variable's type; later ones have to fit it.
    EXPECT_TRUE(b.set("speed", 1.5f));
    EXPECT_TRUE(b.set("alert", true));
    EXPECT_TRUE(b.set("home", glm::vec3(1, 2, 3)));
    EXPECT_TRUE(b.set("lives", 3));
    // A string literal converts to bool more readily than to std::string in C++, so this also
    // guards against text being stored as a flag.
    EXPECT_TRUE(b.set("mood", "calm"));
    EXPECT_TRUE(b.set("targetObject", ObjectRef{}));
    EXPECT_TRUE(b.set("speed", 2.0));  // a double is stored as the float it is

    EXPECT_FLOAT_EQ(b.get<float>("speed"), 2.f);
    EXPECT_TRUE(b.get<bool>("alert"));
    EXPECT_EQ(b.get<glm::vec3>("home"), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.get<int>("lives"), 3);
    EXPECT_EQ(b.get<std::string>("mood"), "calm");
    EXPECT_EQ(b.typeOf("targetObject"), VarType::Object);
    EXPECT_FALSE(b.get<ObjectRef>("targetObject"));

    LogCapture cap;
    // A float is not cut down to an int: the call returns false, logs one message and leaves the 3
    // in place.
    EXPECT_FALSE(b.set("lives", 2.5f));
    EXPECT_TRUE(cap.contains("blackboard: variable 'lives' is int; a float value is refused"));
    EXPECT_EQ(b.get<int>("lives"), 3);
    // find gives null when the name exists with another type, while get falls back to the value
    // passed in when the name is missing.
    EXPECT_EQ(b.find<float>("lives"), nullptr);
    EXPECT_EQ(b.get<int>("missing", 7), 7);
}

struct Bound : ::testing::Test {
    Blackboard board;
    // Creating the tree binds it to the board, so variables whose type or value matters are set
    // before this call. The result is null when a binding does not fit, and the reasons go to
    // errors.
    std::unique_ptr<TreeInstance> make(const std::string& yaml, std::vector<TreeError>* errors = nullptr) {
        static TaskRegistry registry = testRegistry();
        auto r = TreeAsset::parse(yaml, "tree.yaml", registry);
        EXPECT_TRUE(r.ok()) << r.message();
        return TreeInstance::create(r.asset, board, nullptr, errors);
    }
};

TEST_F(Bound, ATaskReadsItsBoundVariableAsItIsAtEachTick) {
    auto tree = make("root: {type: CheckBool, value: $seen}");
    ASSERT_TRUE(tree);
    EXPECT_EQ(board.typeOf("seen"), VarType::Bool);  // created by the binding
    // A variable created by a binding starts as false, so the check fails until the board is
    // changed.
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    board.set("seen", true);
    EXPECT_EQ(tree->tick(0.1f), Status::Success);
}

TEST_F(Bound, SetVariableWritesLiteralsAndCopiesOtherVariables) {
    board.set("home", glm::vec3(4, 0, 2));
    // $home copies the variable's value, while $$ stands for one plain dollar sign. The three
    // tasks finish in the same tick.
    auto tree = make(R"(
repeat: false
root:
  type: Sequence
  children:
    - {type: SetVariable, variable: alerted, bool: true}
    - {type: SetVariable, variable: lastSeen, vector3: $home}
    - {type: SetVariable, variable: note, string: "$$5 reward"}
)");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tick(0.1f), Status::Success);
    EXPECT_TRUE(board.get<bool>("alerted"));
    EXPECT_EQ(board.get<glm::vec3>("lastSeen"), glm::vec3(4, 0, 2));
    EXPECT_EQ(board.get<std::string>("note"), "$5 reward");
}

TEST_F(Bound, SetVariableFailsOnAVariableOfAnotherType) {
    // The clash with the int surfaces when the task writes, not when the tree is created, so the
    // tree exists and its tick fails.
    board.set("alerted", 1);
    auto tree = make("repeat: false\nroot: {type: SetVariable, variable: alerted, bool: true}");
    ASSERT_TRUE(tree);
    LogCapture cap;
    EXPECT_EQ(tree->tick(0.1f), Status::Failure);
    EXPECT_TRUE(cap.contains("blackboard: variable 'alerted' is int; a bool value is refused"));
}

TEST_F(Bound, DeclaredVariablesGiveInitialValuesButKeepWhatTheBlackboardHolds) {
    board.set("walkSpeed", 3.f);
    // The 3 already on the board wins over the declared 1.0, while runSpeed is new and takes 1.8.
    // Both are in place before the first tick.
    auto tree = make(R"(
variables:
  walkSpeed: {type: float, value: 1.0}
  runSpeed: {type: float, value: 1.8}
  targetObject: object
root: {type: Wait, seconds: $runSpeed}
)");
    ASSERT_TRUE(tree);
    EXPECT_FLOAT_EQ(board.get<float>("walkSpeed"), 3.f);
    EXPECT_FLOAT_EQ(board.get<float>("runSpeed"), 1.8f);
    EXPECT_EQ(board.typeOf("targetObject"), VarType::Object);
}

TEST_F(Bound, TwoTreesOnOneBlackboardShareItsVariables) {
    auto writer = make("root: {type: SetVariable, variable: seen, bool: true}");
    auto reader = make("root: {type: CheckBool, value: $seen}");
    ASSERT_TRUE(writer && reader);
    // The reader fails first, which shows that the later success comes from the writer's tick in
    // between.
    EXPECT_EQ(reader->tick(0.1f), Status::Failure);
    writer->tick(0.1f);
    EXPECT_EQ(reader->tick(0.1f), Status::Success);
}

TEST_F(Bound, ABindingThatDoesNotFitTheBlackboardRefusesTheTreeWithThePlace) {
    board.set("seen", 1.f);
    board.set("walkSpeed", 2);
    std::vector<TreeError> errors;
    LogCapture cap;
    auto tree = make("variables:\n  walkSpeed: float\nroot:\n  type: CheckBool\n  value: $seen\n", &errors);
    EXPECT_FALSE(tree);
    // Both misfits are collected instead of stopping at the first. Each text starts with file, row
    // and column: 2:3 is the walkSpeed key, 5:3 the value key.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text(), "tree.yaml:2:3: variable 'walkSpeed' is declared as float, but the blackboard holds it as int");
    EXPECT_EQ(errors[1].text(),
              "tree.yaml:5:3: '$seen' is bound by parameter 'value' of CheckBool as bool, but the blackboard holds it as float");
    EXPECT_TRUE(cap.contains("behaviour tree: " + errors[1].text()));
}

}  // namespace
}  // namespace nh::bt::test
