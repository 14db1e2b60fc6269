/*
 * Loads faulty scenes and checks that each is refused with an exact message and place, and that
 * nothing of it stays in the world. A table covers mistakes an author can make in a scene; the
 * other tests cover limits on size, depth, node count and template copies, and how errors are
 * counted. Most go through the fixture's load, which builds the scene in the world and unloads it
 * again on errors, while the limit tests for raw documents call SceneDocument directly.
 */
#include "ContentFixture.h"
#include "tests/support/HostileYaml.h"

#include <fstream>

namespace {

// One faulty scene text and the error it must give; what names the case when a check fails.
struct ErrorCase {
    const char* what;
    const char* yaml;
    const char* expected;  // the exact error line
};

// Places are line:column, counted from 1. In "      - Probe: {sped: 2}" the key starts at column
// 17 and the value at 23, and the unknown field is reported at 23, the value. A duplicate key is
// reported at the key itself: column 5 for the second name. Object paths, list indexes such as
// numbers[1] and the chain of a template cycle are part of the text, so changing the wording of a
// message means changing it here too.
const ErrorCase kCases[] = {
    {"unknown component",
     "objects:\n  - name: A\n    components:\n      - Probe\n      - Lamp: {on: true}\n",
     "test.yaml:5:9: object 'A': unknown component 'Lamp'"},
    {"unknown field",
     "objects:\n  - name: A\n    components:\n      - Probe: {sped: 2}\n",
     "test.yaml:4:23: object 'A', component 'Probe': unknown field 'sped' of Probe"},
    {"wrong type",
     "objects:\n  - name: A\n    children:\n      - name: B\n        components:\n          - Probe:\n              speed: fast\n",
     "test.yaml:7:22: object 'A/B', component 'Probe', field 'speed': expected a number, got 'fast'"},
    {"wrong type in a list",
     "objects:\n  - name: A\n    components:\n      - Probe: {numbers: [1, two]}\n",
     "test.yaml:4:30: object 'A', component 'Probe', field 'numbers[1]': expected a whole number, got 'two'"},
    {"unknown enumeration value",
     "objects:\n  - name: A\n    components:\n      - Probe: {mood: Sleepy}\n",
     "test.yaml:4:23: object 'A', component 'Probe', field 'mood': Mood has no value 'Sleepy' (one of: Calm, "
     "Angry, Scared)"},
    {"reference that resolves to nothing",
     "objects:\n  - name: A\n    components:\n      - Probe: {target: A/Nowhere}\n",
     "test.yaml:4:25: object 'A', component 'Probe', field 'target': reference 'A/Nowhere' resolves to nothing"},
    {"component reference to an object without the component",
     "objects:\n  - name: A\n    components:\n      - Probe: {other: B}\n  - name: B\n",
     "test.yaml:4:24: object 'A', component 'Probe', field 'other': reference 'B': object 'B' has no Probe component"},
    {"action naming an unknown operation",
     "objects:\n  - name: A\n    components:\n      - Probe:\n          onHit: [\"A#Probe.Explode\"]\n",
     "test.yaml:5:19: object 'A', component 'Probe', field 'onHit[0]': 'Probe' has no operation 'Explode'"},
    {"action argument of the wrong type",
     "objects:\n  - name: A\n    components:\n      - Probe:\n          onHit: [{target: A, component: Probe, method: Add, "
     "arg: lots}]\n",
     "test.yaml:5:67: object 'A', component 'Probe', field 'onHit[0]': expected a whole number, got 'lots'"},
    {"field the scene may not set",
     "objects:\n  - name: A\n    components:\n      - Probe: {runtimeState: 1}\n",
     "test.yaml:4:31: object 'A', component 'Probe': field 'runtimeState' of Probe cannot be set in a scene"},
    {"absolute asset path",
     "objects:\n  - name: A\n    components:\n      - Probe: {text: /etc/passwd}\n",
     "test.yaml:4:23: object 'A', component 'Probe', field 'text': content path '/etc/passwd' is absolute; content "
     "paths are relative to the content folder"},
    {"asset path leaving the content folder",
     "objects:\n  - name: A\n    components:\n      - Probe: {text: text/../../ContentFixture.h}\n",
     "test.yaml:4:23: object 'A', component 'Probe', field 'text': content path 'text/../../ContentFixture.h' "
     "leaves the content folder"},
    {"missing asset",
     "objects:\n  - name: A\n    components:\n      - Probe: {text: text/missing.txt}\n",
     "test.yaml:4:23: object 'A', component 'Probe', field 'text': asset 'text/missing.txt' not found"},
    {"template cycle",
     "templates:\n  Egg: {children: [{template: Hen}]}\n  Hen: {children: [{template: Egg}]}\nobjects:\n  - "
     "template: Egg\n",
     "test.yaml:3:31: template 'Hen', object 'Egg/Hen': template cycle: Egg -> Hen -> Egg"},
    {"unknown template",
     "objects:\n  - template: Ghost\n",
     "test.yaml:2:15: unknown template 'Ghost'"},
    {"abstract component",
     "objects:\n  - name: A\n    components: [Abstract]\n",
     "test.yaml:3:18: object 'A': 'Abstract' cannot be added to an object (it is abstract)"},
    {"record given where a component belongs",
     "objects:\n  - name: A\n    components: [Limits]\n",
     "test.yaml:3:18: object 'A': 'Limits' is not a component type"},
    {"unknown object key",
     "objects:\n  - name: A\n    colour: red\n",
     "test.yaml:3:13: object 'A': unknown key 'colour' on an object (name, active, tag, layer, position, rotation, "
     "scale, keep, template, components, children)"},
    {"layer out of range",
     "objects:\n  - name: A\n    layer: 40\n",
     "test.yaml:3:12: object 'A': a layer is a number from 0 to 31, got 40"},
    {"not valid YAML",
     "objects:\n  - name: [A\n",
     "test.yaml:3:1: not valid YAML: end of sequence flow not found"},
    {"duplicate key",
     "objects:\n  - name: A\n    name: B\n",
     "test.yaml:3:5: duplicate key 'name'"},
    {"position beyond a float",
     "objects:\n  - name: A\n    position: [1e39, 0, 0]\n",
     "test.yaml:3:16: object 'A': number '1e39' is out of range (at most 3.4e38 either way)"},
    {"scale beyond a float",
     "objects:\n  - name: A\n    scale: -1e39\n",
     "test.yaml:3:12: object 'A': number '-1e39' is out of range (at most 3.4e38 either way)"},
    {"float field beyond a float",
     "objects:\n  - name: A\n    components:\n      - Probe: {speed: -1e39}\n",
     "test.yaml:4:24: object 'A', component 'Probe', field 'speed': number '-1e39' is out of range (at most 3.4e38 "
     "either way)"},
    {"curve key beyond a float",
     "objects:\n  - name: A\n    components:\n      - Probe: {curve: [[0, 0], [1, 1e300]]}\n",
     "test.yaml:4:37: object 'A', component 'Probe', field 'curve': number '1e300' is out of range (at most 3.4e38 "
     "either way)"},
};

}  // namespace

TEST_F(ContentTest, EachLoadingErrorNamesItsPlace) {
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string all = errorsOf(c.yaml);
        // The line is searched for within all errors, so a case still passes if its text gives
        // further errors. That the scene was refused at all is checked inside errorsOf.
        EXPECT_NE(all.find(c.expected), std::string::npos) << "got:\n" << all;
    }
}

TEST_F(ContentTest, ASceneWithErrorsLeavesNoObjectsBehind) {
    // A is correct by itself; the unknown Lamp on B, which comes later, must still take the whole
    // scene down.
    EXPECT_EQ(load("objects:\n  - name: A\n    components: [Probe]\n  - name: B\n    components: [Lamp]\n"), nullptr);
    world.stepFrame();
    // Checked after a full frame, so an object left waiting in the world would have had its turn.
    EXPECT_EQ(world.findObjectByPath("A"), nullptr);
    EXPECT_EQ(probe::Probe::instances, 0);  // nothing was created
}

TEST_F(ContentTest, AllErrorsOfAFileAreReportedNotJustTheFirst) {
    load("objects:\n  - name: A\n    components:\n      - Probe: {speed: x, count: y}\n      - Lamp\n");
    // The three are the text x for speed, the text y for count, and the unknown Lamp: a bad field
    // stops neither the next field nor the next component.
    EXPECT_EQ(errors.size(), 3u) << nh::content::joinErrors(errors);
}

TEST_F(ContentTest, LimitsAreCheckedBeforeTheTreeIsBuilt) {
    nh::content::DocumentLimits limits;
    limits.maxBytes = 64;
    nh::content::ContentErrors errs;
    EXPECT_EQ(nh::content::SceneDocument::parse(std::string(100, '#'), "big.yaml", errs, limits), nullptr);
    ASSERT_EQ(errs.size(), 1u);
    // The message has no line or column, because the size is judged on the whole text.
    EXPECT_EQ(errs[0].toString(), "big.yaml: file too large (100 bytes, at most 64)");

    // Deep nesting.
    std::string deep = "objects: " + std::string(80, '[') + std::string(80, ']') + "\n";
    errs.clear();
    EXPECT_EQ(nh::content::SceneDocument::parse(deep, "deep.yaml", errs), nullptr);
    ASSERT_EQ(errs.size(), 1u);
    // "objects: " takes 9 columns, so column 74 is the 65th bracket, the first past 64 levels.
    EXPECT_EQ(errs[0].toString(), "deep.yaml:1:74: nested too deep (more than 64 levels)");

    // Far deeper than the parser's own guard: refused, not a crash.
    std::string deeper(100000, '[');
    errs.clear();
    EXPECT_EQ(nh::content::SceneDocument::parse(deeper, "deeper.yaml", errs), nullptr);
    // Only the number of errors matters here; the wording is left open.
    EXPECT_EQ(errs.size(), 1u);

    // A few lines of aliases that expand into millions of nodes.
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    // prev stays one letter behind c, so each line lists the one before it ten times: b is "&b
    // [*a, ...]" with 100 values, c has 1000, and j would have 10^10. The text itself is only ten
    // short lines, so a limit on bytes wouldn't stop it; nodes must be counted while aliases
    // expand.
    char prev = 'a';
    for (char c = 'b'; c <= 'j'; ++c, ++prev)
        bomb += std::string(1, c) + ": &" + c + " [*" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" +
                prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + "]\n";
    errs.clear();
    EXPECT_EQ(nh::content::SceneDocument::parse(bomb, "bomb.yaml", errs), nullptr);
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].message.find("too many nodes"), std::string::npos) << errs[0].toString();
}

TEST_F(ContentTest, TemplateCopiesStopAtTheObjectAndDepthLimitsWithTheirPlace) {
    std::string all = errorsOf(nh::test::templateBomb());
    EXPECT_NE(all.find("too many objects (more than 100000, counting template copies)"), std::string::npos) << all;
    // Errors are joined one per line, so a text without a line break holds a single error.
    EXPECT_EQ(all.find('\n'), std::string::npos) << "one error, not one per copy:\n" << all;
    // rfind from position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(all.rfind("test.yaml:", 0), 0u) << all;
    world.stepFrame();
    EXPECT_EQ(world.findObjectByPath("T8"), nullptr);  // nothing of the copies is left

    all = errorsOf(nh::test::templateChain(500));
    // A chain of 500 goes past 128 levels, while the chain of 60 below stays inside and must load.
    EXPECT_NE(all.find("objects nest too deep (more than 128 levels, counting template copies)"), std::string::npos)
        << all;
    EXPECT_EQ(all.rfind("test.yaml:", 0), 0u) << all;

    // Within the limits, a chain builds.
    ASSERT_NE(load(nh::test::templateChain(60)), nullptr) << nh::content::joinErrors(errors);
}

TEST_F(ContentTest, ManyErrorsAreEachReportedOnce) {
    // Every bad reference is its own error; the same place and text only once.
    std::string yaml = "objects:\n  - name: A\n    components:\n      - Probe:\n          targets: [";
    // The names run from N0 to N19999, all different and at different columns, so none may be
    // merged with another and the count must match exactly.
    const int count = 20000;
    for (int i = 0; i < count; ++i) yaml += std::string(i ? ", " : "") + "N" + std::to_string(i);
    yaml += "]\n";
    // The result is not needed: the errors that load leaves in the fixture are what is checked.
    load(yaml);
    EXPECT_EQ(errors.size(), std::size_t(count));
}

TEST_F(ContentTest, AFileTooLargeIsRefusedBeforeItIsRead) {
    const auto path = std::filesystem::temp_directory_path() / "nh_content_big.yaml";
    {
        // The inner block closes the stream, so the whole file is written out before it is read.
        std::ofstream out(path);
        // The filler is one YAML comment of 4194314 characters, so the text would hold almost
        // nothing once parsed, and its size is the only ground for refusing it.
        out << "objects:\n" << std::string((4u << 20) + 10, '#') << "\n";
    }
    nh::content::ContentErrors errs;
    EXPECT_EQ(nh::content::SceneDocument::read(path, "big.yaml", errs), nullptr);
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].toString().find("big.yaml: file too large"), std::string::npos);
    // The name in the temporary folder is fixed, so the file is removed for the next run.
    std::filesystem::remove(path);
}

TEST_F(ContentTest, OnlyTheFirstDocumentOfAFileIsRead) {
    // The line --- begins a second document. It is passed over without an error: the scene loads,
    // with A from the first document and no B.
    ASSERT_NE(load("objects:\n  - name: A\n---\nobjects:\n  - name: B\n"), nullptr) << nh::content::joinErrors(errors);
    EXPECT_NE(world.findObjectByPath("A"), nullptr);
    EXPECT_EQ(world.findObjectByPath("B"), nullptr);
}
