// Reading tree assets: the format, and the errors a level designer sees, with their places.
#include "ProbeTasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace nh::bt::test {
namespace {

// The registry is built once and kept for all calls. The source name t.yaml is the prefix of the
// error texts expected in this suite.
TreeLoadResult parse(const std::string& yaml, const TreeLimits& limits = {}) {
    static TaskRegistry registry = testRegistry();
    return TreeAsset::parse(yaml, "t.yaml", registry, limits);
}

TEST(TreeAsset, ReadsNamesParametersChildrenAndVariables) {
    auto r = parse(R"(
name: clown-test
repeat: false
variables:
  targetObject: object
  home: {type: vector3, value: [1, 0, 2]}
root:
  type: Selector
  name: brain
  dynamic: true
  children:
    - type: Sequence
      children:
        - {type: CheckBool, value: $alerted}
        - {type: Wait, seconds: 0.5}
    - Probe
)");
    ASSERT_TRUE(r.ok()) << r.message();
    const TreeAsset& a = *r.asset;
    EXPECT_EQ(a.name(), "clown-test");
    EXPECT_FALSE(a.repeats());
    // Selector, Sequence, CheckBool, Wait and Probe: composites count as well as leaves.
    EXPECT_EQ(a.taskCount(), 5);
    ASSERT_EQ(a.variables().size(), 2u);
    // Variables keep the order of the text, so home is at index 1 after targetObject.
    EXPECT_EQ(std::get<glm::vec3>(a.variables()[1].initial), glm::vec3(1, 0, 2));
    EXPECT_EQ(a.root().type, "Selector");
    EXPECT_EQ(a.root().name, "brain");
    EXPECT_EQ(a.root().kind, TaskKind::Composite);
    ASSERT_EQ(a.root().children.size(), 2u);
    EXPECT_EQ(a.root().children[1].type, "Probe");  // a bare name is a task with no parameters
    const ParamValue& value = a.root().children[0].children[0].params.at(0);
    // A binding is stored by its variable name without the $, while a plain value is stored as a
    // literal already converted to the type of its parameter, here float.
    EXPECT_EQ(value.items.at(0).variable, "alerted");
    EXPECT_EQ(std::get<float>(a.root().children[0].children[1].params.at(0).items.at(0).literal), 0.5f);
}

// One row of the error table below: a faulty text and the exact report it must give.
struct ErrorCase {
    const char* what;
    const char* yaml;
    const char* error;  // the first error's full text
    // Found by gtest through the argument's type; a failing row is then named by its description
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }
};

class TreeAssetErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TreeAssetErrors, ReportTheirPlaceOneBased) {
    const ErrorCase& c = GetParam();
    auto r = parse(c.yaml);
    EXPECT_FALSE(r.ok()) << c.what;
    // Stops here when there is no error, since the next line reads the first one.
    ASSERT_FALSE(r.errors.empty()) << c.what;
    // Only the first error is compared, so a row may cause further ones without failing.
    EXPECT_EQ(r.errors[0].text(), c.error) << c.what;
}

// Places read source:line:column, counted from 1. In the row for the unknown parameter, the brace
// is at column 7, type at 8, seconds at 20 and second at 32, so the report says 1:32. A value of
// the wrong type is reported where the value stands, an unknown key or a number out of range at
// the key, and a missing parameter or child at the start of its node. Empty text has no place to
// point to, so its error has only the source name.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeAssetErrors,
    ::testing::Values(
        ErrorCase{"broken YAML", "root: {type: Wait\n", "t.yaml:2:1: end of map flow not found"},
        ErrorCase{"empty text", "", "t.yaml: the tree asset is empty; it needs a 'root'"},
        ErrorCase{"top level not a map", "- Wait\n",
                  "t.yaml:1:1: a tree asset is a map with 'root' (and optionally 'name', 'repeat', 'variables')"},
        ErrorCase{"no root", "name: x\n", "t.yaml:1:1: the tree asset has no 'root'"},
        ErrorCase{"unknown top-level key", "root: Probe\nroots: Probe\n",
                  "t.yaml:2:1: unknown key 'roots' (a tree asset has 'name', 'repeat', 'variables', 'root')"},
        ErrorCase{"unknown task with a near name", "root:\n  type: Wiat\n",
                  "t.yaml:2:9: unknown task 'Wiat' (did you mean 'Wait'?)"},
        ErrorCase{"unknown task far from every name", "root: Teleport\n", "t.yaml:1:7: unknown task 'Teleport'"},
        ErrorCase{"node without type", "root: {seconds: 1}\n", "t.yaml:1:7: this node has no 'type'"},
        ErrorCase{"unknown parameter", "root: {type: Wait, seconds: 1, second: 2}\n",
                  "t.yaml:1:32: unknown parameter 'second' for Wait (it has seconds)"},
        ErrorCase{"parameter of a task without parameters", "root: {type: Inverter, not: 1, child: Probe}\n",
                  "t.yaml:1:24: unknown parameter 'not': Inverter has no parameters"},
        ErrorCase{"number expected", "root:\n  type: Wait\n  seconds: soon\n",
                  "t.yaml:3:12: parameter 'seconds' of Wait needs a number, not 'soon'"},
        ErrorCase{"whole number expected", "root: {type: Repeat, count: 1.5, child: Probe}\n",
                  "t.yaml:1:29: parameter 'count' of Repeat needs a whole number, not '1.5'"},
        ErrorCase{"bool expected", "root: {type: Sequence, dynamic: maybe, children: [Probe]}\n",
                  "t.yaml:1:33: parameter 'dynamic' of Sequence needs true or false, not 'maybe'"},
        ErrorCase{"empty value", "root: {type: Wait, seconds: }\n", "t.yaml:1:29: parameter 'seconds' of Wait has no value"},
        ErrorCase{"missing required parameter", "root:\n  type: Wait\n", "t.yaml:2:3: Wait needs parameter 'seconds'"},
        ErrorCase{"value out of range", "root: {type: Repeat, count: -2, child: Probe}\n",
                  "t.yaml:1:22: parameter 'count' of Repeat must be -1 (forever), 0 or more"},
        ErrorCase{"bad policy", "root: {type: Parallel, success: most, children: [Probe]}\n",
                  "t.yaml:1:24: parameter 'success' of Parallel must be \"one\" or \"all\""},
        ErrorCase{"object literal", "root: {type: SetVariable, variable: x, object: player}\n",
                  "t.yaml:1:48: parameter 'object' of SetVariable takes a shared variable such as '$targetObject'"},
        ErrorCase{"bad variable name in a binding", "root: {type: CheckBool, value: $2fast}\n",
                  "t.yaml:1:32: '$2fast' is not a variable name (letters, digits and _ after the $)"},
        ErrorCase{"one variable bound as two types",
                  "root:\n  type: Sequence\n  children:\n    - {type: CheckBool, value: $x}\n    - {type: Wait, seconds: $x}\n",
                  "t.yaml:5:29: '$x' is used as bool at 4:32, but parameter 'seconds' of Wait needs float"},
        ErrorCase{"binding against the declared type", "variables:\n  x: int\nroot: {type: CheckBool, value: $x}\n",
                  "t.yaml:3:32: '$x' is declared as int at 2:3, but parameter 'value' of CheckBool needs bool"},
        ErrorCase{"unknown variable type", "variables:\n  x: number\nroot: Probe\n",
                  "t.yaml:2:6: unknown type 'number' for variable 'x' (object, float, bool, vector3, int, string)"},
        ErrorCase{"bad initial value", "variables:\n  x: {type: vector3, value: [1, 2]}\nroot: Probe\n",
                  "t.yaml:2:29: the value of variable 'x' needs three numbers [x, y, z], not a list"},
        ErrorCase{"decorator with children", "root: {type: Inverter, children: [Probe]}\n",
                  "t.yaml:1:34: Inverter is a decorator: it takes one 'child', not 'children'"},
        ErrorCase{"decorator without child", "root: {type: Inverter}\n", "t.yaml:1:7: Inverter needs a 'child'"},
        ErrorCase{"composite without children", "root: {type: Sequence, children: []}\n",
                  "t.yaml:1:34: Sequence needs at least one child"},
        ErrorCase{"composite with child", "root: {type: Selector, child: Probe}\n",
                  "t.yaml:1:31: Selector is a composite: it takes a list of 'children', not 'child'"},
        ErrorCase{"task with children", "root: {type: Wait, seconds: 1, children: [Probe]}\n",
                  "t.yaml:1:42: Wait is a task and takes no children"},
        ErrorCase{"list where a node belongs", "root: [Probe]\n",
                  "t.yaml:1:7: a tree node is a task name or a map with a 'type'"},
        ErrorCase{"key given twice", "root: {type: Wait, seconds: 1, seconds: 2}\n", "t.yaml:1:32: 'seconds' is given twice"},
        ErrorCase{"key that is not a name", "root: {type: Wait, [seconds]: 1}\n", "t.yaml:1:20: a key must be a plain name"}));

TEST(TreeAsset, ReportsEveryErrorOfOneLoadTogether) {
    auto r = parse(R"(root:
  type: Sequence
  children:
    - {type: Wiat, seconds: 1}
    - {type: Wait, seconds: no}
    - {type: Inverter}
)");
    // A faulty node does not end the load: its siblings are still read, and the errors come in the
    // order of the text, joined by line breaks with none at the end.
    ASSERT_EQ(r.errors.size(), 3u) << r.message();
    EXPECT_EQ(r.message(),
              "t.yaml:4:14: unknown task 'Wiat' (did you mean 'Wait'?)\n"
              "t.yaml:5:29: parameter 'seconds' of Wait needs a number, not 'no'\n"
              "t.yaml:6:7: Inverter needs a 'child'");
}

TEST(TreeAsset, StopsAtTheDepthLimit) {
    std::string yaml = "root: ";
    // 70 inverters and the probe inside them make 71 levels, past the default limit of 64.
    for (int i = 0; i < 70; ++i) yaml += "{type: Inverter, child: ";
    yaml += "Probe";
    for (int i = 0; i < 70; ++i) yaml += "}";
    auto r = parse(yaml);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors.back().message, "the tree is nested deeper than 64 levels");
    EXPECT_EQ(r.errors.back().line, 1);

    TreeLimits tight;
    // The root counts as level 1: two inverters and a probe are exactly 3 levels and load, while a
    // third inverter makes 4 and is refused.
    tight.maxDepth = 3;
    EXPECT_TRUE(parse("root: {type: Inverter, child: {type: Inverter, child: Probe}}", tight).ok());
    EXPECT_FALSE(parse("root: {type: Inverter, child: {type: Inverter, child: {type: Inverter, child: Probe}}}", tight).ok());
}

TEST(TreeAsset, AnAnchorInsideItselfEndsAtTheDepthLimit) {
    // The alias names the sequence that contains it, so the node is its own child and a walk would
    // never reach a leaf. The depth limit ends it, with one error and not one for each level
    // passed on the way.
    auto r = parse("root: &loop {type: Sequence, children: [*loop]}\n");
    ASSERT_EQ(r.errors.size(), 1u) << r.message();
    EXPECT_EQ(r.errors[0].message, "the tree is nested deeper than 64 levels");
}

TEST(TreeAsset, TextNestedTooDeeplyForTheReaderIsAnErrorNotACrash) {
    // The 5000 open brackets are refused while the text is being read, before there are tree nodes
    // whose levels could be counted, so the message differs from that of the depth limit.
    auto r = parse("root: " + std::string(5000, '[') + std::string(5000, ']') + "\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].message, "the text is nested too deeply to read");
}

TEST(TreeAsset, AnAliasBombStopsAtTheNodeLimit) {
    // Nine levels of ten children, nine of them aliases of the first: a short text
    // that a naive walk would expand to a billion tasks.
    std::string level = "&n0 {type: Probe}";
    // Each round wraps the previous level as the first child and adds nine aliases of it: n1
    // stands for 10 probes, n2 for 100 and n9 for 10 to the power of 9. The nesting is only 10
    // levels, so the depth limit does not help and the node count has to stop it.
    for (int i = 1; i <= 9; ++i) {
        std::string cur = "&n" + std::to_string(i) + " {type: Sequence, children: [" + level;
        for (int j = 1; j < 10; ++j) cur += ", *n" + std::to_string(i - 1);
        level = cur + "]}";
    }
    auto r = parse("root: " + level + "\n");
    // Reaching the limit ends the whole walk; going on with the other branches would add an error
    // for each of them.
    ASSERT_EQ(r.errors.size(), 1u) << r.message();
    EXPECT_EQ(r.errors[0].message, "the tree asset has more than 10000 nodes (aliases count each time they are used)");
}

TEST(TreeAsset, RefusesTextLargerThanTheLimit) {
    TreeLimits small;
    // The text below is 31 bytes long and otherwise valid, so only its size can be the reason for
    // the refusal.
    small.maxBytes = 16;
    auto r = parse("root: {type: Wait, seconds: 1}\n", small);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].text(), "t.yaml: the tree asset is larger than 16 bytes");
}

TEST(TreeAsset, LoadsFromAFileAndNamesItInErrors) {
    auto ok = TreeAsset::load(std::string(NH_TEST_DIR) + "/fixtures/patrol.yaml", testRegistry());
    EXPECT_TRUE(ok.ok()) << ok.message();
    auto missing = TreeAsset::load(std::string(NH_TEST_DIR) + "/fixtures/none.yaml", testRegistry());
    ASSERT_EQ(missing.errors.size(), 1u);
    // For a file, the path as it was passed in becomes the source name of the errors.
    EXPECT_EQ(missing.errors[0].source, std::string(NH_TEST_DIR) + "/fixtures/none.yaml");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(missing.errors[0].message.rfind("cannot read the file", 0), 0u);
}

// Stand-ins with the parameters of the clown's game tasks.
class StateStandIn : public ConditionTask {
protected:
    // The result does not matter, because the test below only loads the tree and never ticks it.
    bool check() override { return true; }
};
class HeightStandIn : public ConditionTask {
public:
    Param<ObjectRef> targetObject;
    // The parameter is declared as required and as an object reference, so loading checks that the
    // example binds it, and binds it to a variable of that type.
    void declare(Params& p) override { p.require("targetObject", targetObject); }

protected:
    bool check() override { return true; }
};
class CatchStandIn : public ActionTask {
public:
    Param<ObjectRef> target;
    void declare(Params& p) override { p.require("target", target); }
};

TEST(TreeAsset, TheExampleOfTheDocsLoads) {
    std::ifstream in(std::string(NH_SOURCE_DIR) + "/docs/behaviour-trees.md");
    // A file that cannot be opened gives an empty string, which the first ASSERT below catches.
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto start = doc.find("```yaml\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the 8 characters of the opening fence: three backquotes, yaml and the line break. Only
    // the first such block of the document is tested.
    start += 8;
    // The search starts behind the opening fence, which would otherwise be found as the closing
    // one.
    auto end = doc.find("```", start);
    ASSERT_NE(end, std::string::npos);

    TaskRegistry registry = TaskRegistry::withBuiltins();
    registerSceneTasks(registry);
    // These are the names the example uses for its game tasks; a name that is not registered would
    // be reported as an unknown task.
    registry.add<StateStandIn>("CheckStateTarget");
    registry.add<HeightStandIn>("CheckHeightTarget");
    registry.add<CatchStandIn>("GoToFrontDoor");
    auto r = TreeAsset::parse(doc.substr(start, end - start), "behaviour-trees.md", registry);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.asset->name(), "clown-baby");
    EXPECT_EQ(r.asset->variableType("targetObject"), VarType::Object);
}

}  // namespace
}  // namespace nh::bt::test
