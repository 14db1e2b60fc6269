// Expectations: values, values within a tolerance, log lines (present, counted or
// absent) and objects or components that are gone. Each writes a line only when
// it does not hold.
#include "app/scenario/StepTable.h"

#include "engine/content/ValuePath.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace nh::app {

namespace {

using content::Node;
using Problem = std::optional<std::string>;

// Returns the problem as text, or nothing when the node has the right shape. The run functions
// read their nodes without testing the shape again, so they must be given only nodes their check
// has accepted.
Problem checkExpect(const Node& v, std::string_view name) {
    if (!v.isMap() || v.map.empty()) return "'" + std::string(name) + "' takes a map of paths to values";
    return std::nullopt;
}

Problem checkExpectNear(const Node& v, std::string_view name) {
    if (!v.isMap() || v.map.empty()) return "'expect_near' takes a map of paths to values and a tolerance";
    // Written as !(x >= 0) rather than x < 0 so that NaN is refused too.
    if (auto t = v.get("tolerance"); t && (!shape::isNumber(*t) || !(shape::number(*t) >= 0)))
        return "'tolerance' is a number (0 or more)";
    return std::nullopt;
}

// Shared by expect and expect_near. Each path is read and compared on its own, so one step can
// report several mismatches. A mismatch is recorded with run.fail() and the function still returns
// -1; the result does not tell a failed expectation from one that held.
int expectValues(ScenarioRun& run, const Step& s, bool near) {
    const Node& v = *s.value;
    const Node* tol = near ? v.get("tolerance") : nullptr;
    // A given tolerance wins; otherwise expect_near allows 0.001 and expect allows 0.
    const double tolerance = tol ? shape::number(*tol) : (near ? 1e-3 : 0.0);
    for (auto& [path, expectedNode] : v.map) {
        // Skips the tolerance entry by its address, since it sits in the same map as the paths.
        // For plain expect tol is null, so there an entry named "tolerance" is treated as a path
        // like the others.
        if (tol && &expectedNode == tol) continue;
        const Value expected = content::valueFromNode(expectedNode);
        std::string why;
        // An empty result means the path could not be read; it counts as a mismatch, printed as
        // null with the reason from why.
        auto actual = run.read(path, &why);
        if (actual && content::nearValue(*actual, expected, tolerance)) continue;
        run.fail();
        std::ostream& out = run.out();
        out << "{\"" << s.kind << "\": " << content::jsonQuote(path) << ", \"expected\": " << content::toJson(expected)
            << ", \"actual\": " << (actual ? content::toJson(*actual) : "null");
        // Printed only when the step gave a tolerance, not for the default.
        if (tol) out << ", \"tolerance\": " << content::toJson(Value(tolerance));
        if (!actual) out << ", \"error\": " << content::jsonQuote(why);
        out << ", " << run.where(s) << "}\n";
    }
    return -1;
}

int runExpect(ScenarioRun& run, const Step& s) { return expectValues(run, s, false); }
int runExpectNear(ScenarioRun& run, const Step& s) { return expectValues(run, s, true); }

// A plain text, or a map without count, asks for at least one matching line; a map with count asks
// for exactly that many, and 0 is allowed.
Problem checkExpectLog(const Node& v, std::string_view name) {
    if (v.isScalar()) return std::nullopt;
    const char* usage = "'expect_log' takes a text or {text: ..., count: N}";
    if (!v.isMap()) return usage;
    for (auto& [key, x] : v.map)
        if (key != "text" && key != "count") return "unknown key '" + key + "' in 'expect_log' (text, count)";
    const Node* text = v.get("text");
    if (!text || !text->isScalar()) return usage;
    if (const Node* count = v.get("count")) {
        const Value c = content::valueFromNode(*count);
        // A quoted "3" is text and is refused. The type is tested before asInt() is called on the
        // value.
        if (count->quoted || !std::holds_alternative<std::int64_t>(c.data) || c.asInt() < 0 || c.asInt() > 1000000)
            return "'count' is a whole number from 0 to 1000000";
    }
    return std::nullopt;
}

// Looks at the lines logged since the previous log expectation and consumes them up
// to the last line it matched, so that lines after it are left for the next one.
int runExpectLog(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    // The text node is dereferenced directly because checkExpectLog() refuses a map without it.
    const std::string& text = v.isScalar() ? v.scalar : v.get("text")->scalar;
    const Node* countNode = v.isMap() ? v.get("count") : nullptr;
    auto& lines = run.logSinceExpect();
    // found counts matching lines, and consumed is the index just past the last match. For the
    // lines A, B, A, C with text A and count 2, found ends at 2 and consumed at 3, leaving C.
    std::int64_t found = 0;
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) {
            ++found;
            consumed = i + 1;
            // Without a count the first match is enough, and the lines after it stay for the next
            // expectation. With a count the whole log is scanned.
            if (!countNode) break;
        }
    // Happens before the verdict, so a wrong count uses up its matches too. With no match consumed
    // is 0 and nothing is erased.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(consumed));
    if (countNode) {
        // The check limited this to whole numbers from 0 to 1000000.
        const std::int64_t wanted = content::valueFromNode(*countNode).asInt();
        if (found == wanted) return -1;
        run.fail();
        run.out() << "{\"expect_log\": " << content::jsonQuote(text) << ", \"count\": " << wanted
                  << ", \"actual\": " << found << ", " << run.where(s) << "}\n";
    } else if (found == 0) {
        run.fail();
        run.out() << "{\"expect_log\": " << content::jsonQuote(text) << ", \"actual\": null, " << run.where(s) << "}\n";
    }
    return -1;
}

// Serves both expect_no_log and expect_absent. An empty text is refused; in a log search it would
// be found in each line.
Problem checkText(const Node& v, std::string_view name) {
    if (!v.isScalar() || v.scalar.empty()) return "'" + std::string(name) + "' takes a text";
    return std::nullopt;
}

// Holds when no line since the previous log expectation contains the text; consumes nothing.
int runExpectNoLog(ScenarioRun& run, const Step& s) {
    const std::string& text = s.value->scalar;
    const auto& lines = run.logSinceExpect();
    // Stops at the first offending line, which is the one quoted in the report.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    if (it == lines.end()) return -1;
    run.fail();
    run.out() << "{\"expect_no_log\": " << content::jsonQuote(text) << ", \"actual\": " << content::jsonQuote(*it)
              << ", " << run.where(s) << "}\n";
    return -1;
}

// An object path, or Path#Component: holds when there is no such object, or it has no
// live component of that type. A type name that is not a component is an error.
int runExpectAbsent(ScenarioRun& run, const Step& s) {
    const std::string& path = s.value->scalar;
    // Splits at the last '#': "Room/Door#Lock" gives the object "Room/Door" and the type "Lock".
    // Without a '#' the whole text is the object path.
    const auto hash = path.rfind('#');
    const std::string objectPath = hash == std::string::npos ? path : path.substr(0, hash);
    SceneObject* o = content::ValuePath::object(run.world(), objectPath);
    // Stays empty while the expectation holds; otherwise it says what was found and is printed as
    // the actual value.
    std::string present;
    if (hash == std::string::npos) {
        if (o) present = "the object is there";
    } else {
        const std::string type = path.substr(hash + 1);
        const content::TypeInfo* t = run.registry().find(type);
        // Tested before looking at the object, so a misspelt type is an error even when the object
        // is gone, instead of passing as absent.
        if (!t || t->kind != content::TypeKind::Component)
            return run.error(*s.value, "'" + type + "' is not a component type");
        // A missing object satisfies the Path#Component form as well.
        if (o && run.registry().findComponent(*o, type)) present = "the object has a " + type;
    }
    if (present.empty()) return -1;
    run.fail();
    run.out() << "{\"expect_absent\": " << content::jsonQuote(path) << ", \"actual\": " << content::jsonQuote(present)
              << ", " << run.where(s) << "}\n";
    return -1;
}

// target and result are required and arg is optional.
Problem checkExpectCall(const Node& v, std::string_view) {
    if (!v.isMap() || !v.get("target") || !v.get("result"))
        return "'expect_call' takes {target: \"Path#Component.Operation\", arg: ..., result: ...}";
    for (auto& [key, x] : v.map)
        if (key != "target" && key != "arg" && key != "result")
            return "unknown key '" + key + "' in 'expect_call' (target, arg, result)";
    if (!v.get("target")->isScalar()) return "'target' is \"Path#Component.Operation\"";
    return std::nullopt;
}

// Calls the operation and compares what it returns; a target that cannot be called,
// or returns nothing, is an error.
int runExpectCall(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    static const Node kNull;
    // Without an arg the operation receives a default-constructed node, static so that the pointer
    // stays valid.
    const Node* arg = v.get("arg") ? v.get("arg") : &kNull;
    const Value expected = content::valueFromNode(*v.get("result"));
    std::string err;
    Value actual;
    // The operation really runs in the scenario's world, so its effects remain for later steps
    // whether or not the result matches.
    if (!content::ValuePath::call(run.world(), run.registry(), v.get("target")->scalar, *arg, err, &actual))
        return run.error(*v.get("target"), err);
    // Compared with zero tolerance, as in plain expect.
    if (content::nearValue(actual, expected, 0.0)) return -1;
    run.fail();
    run.out() << "{\"expect_call\": " << content::jsonQuote(v.get("target")->scalar);
    // The argument is shown only if the step wrote one, so the default node does not appear in the
    // report.
    if (v.get("arg")) run.out() << ", \"arg\": " << content::toJson(content::valueFromNode(*arg));
    run.out() << ", \"expected\": " << content::toJson(expected) << ", \"actual\": " << content::toJson(actual) << ", "
              << run.where(s) << "}\n";
    return -1;
}

}  // namespace

// Each entry ties a step name to its check and its run function. The pairing must be kept, since a
// run function relies on exactly what its own check guarantees.
void addExpectSteps(StepTable& t) {
    t.push_back({"expect", checkExpect, runExpect});
    t.push_back({"expect_near", checkExpectNear, runExpectNear});
    t.push_back({"expect_log", checkExpectLog, runExpectLog});
    t.push_back({"expect_no_log", checkText, runExpectNoLog});
    t.push_back({"expect_absent", checkText, runExpectAbsent});
    t.push_back({"expect_call", checkExpectCall, runExpectCall});
}

}  // namespace nh::app
