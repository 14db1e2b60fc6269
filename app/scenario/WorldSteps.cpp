// Steps that pass time, act on the world and show it: wait, frames, call, set,
// print and screenshot.
#include "app/scenario/StepTable.h"

#include "app/module/WindowModule.h"
#include "engine/content/ValuePath.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/window/FrameView.h"

#include <fmt/format.h>

#include <ostream>

namespace nh::app {

namespace {

using content::Node;
using Problem = std::optional<std::string>;

// A step runs at most this long: a day of frames at the highest rate.
constexpr double kMaxWaitSeconds = 86400.0;
constexpr std::int64_t kMaxFrames = std::int64_t{86400} * 1000;

// Anything but a number becomes -1 and fails the same range test as a negative value. The test is
// written as a negated "in range" so that NaN, which fails every comparison, is refused too.
Problem checkWait(const Node& v, std::string_view name) {
    const double d = shape::isNumber(v) ? shape::number(v) : -1.0;
    if (!(d >= 0.0 && d <= kMaxWaitSeconds))
        return fmt::format("'wait' takes a number of seconds from 0 to {}", kMaxWaitSeconds);
    return std::nullopt;
}

// Reads the number without testing it again, since checkWait has already accepted the value.
int runWait(ScenarioRun& run, const Step& s) {
    run.world().runFor(shape::number(*s.value));
    return -1;
}

Problem checkFrames(const Node& v, std::string_view name) {
    const Value x = content::valueFromNode(v);
    // Refuses 2.5, -1 and a quoted "5". The type is tested before asInt is called, so the range
    // tests only see a whole number.
    if (v.quoted || !std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 0 || x.asInt() > kMaxFrames)
        return fmt::format("'frames' takes a whole number from 0 to {}", kMaxFrames);
    return std::nullopt;
}

int runFrames(ScenarioRun& run, const Step& s) {
    run.world().runFrames(content::valueFromNode(*s.value).asInt());
    return -1;
}

// Looks only at the outer shape: a scalar passes whatever its text, and a map needs a target and
// may add an arg. A malformed target is reported by runCall.
Problem checkCall(const Node& v, std::string_view name) {
    if (v.isScalar()) return std::nullopt;
    if (!v.isMap() || !v.get("target")) return "'call' takes \"Path#Component.Operation\" or {target: ..., arg: ...}";
    for (auto& [key, x] : v.map)
        if (key != "target" && key != "arg") return "unknown key '" + key + "' in 'call' (target, arg)";
    return std::nullopt;
}

int runCall(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    const Node* target = v.isScalar() ? &v : v.get("target");
    // Stands in for a missing arg, so that the call below can take a reference in every case.
    // Static, so the pointer to it stays valid.
    static const Node kNull;
    const Node* arg = v.isMap() && v.get("arg") ? v.get("arg") : &kNull;
    // checkCall proved only that the key exists, so target may still be a list or a map here.
    if (!target->isScalar()) return run.error(*target, "'target' is \"Path#Component.Operation\"");
    std::string err;
    if (!content::ValuePath::call(run.world(), run.registry(), target->scalar, *arg, err))
        return run.error(*target, err);
    return -1;
}

Problem checkSet(const Node& v, std::string_view name) {
    if (!v.isMap() || v.map.empty()) return "'set' takes a map of paths to values";
    return std::nullopt;
}

// Writes in the order of the map and stops at the first failure, without undoing earlier writes:
// if the second of three paths fails, the first stays set and the third is not tried.
int runSet(ScenarioRun& run, const Step& s) {
    std::string err;
    for (auto& [path, value] : s.value->map)
        if (!content::ValuePath::write(run.world(), run.registry(), path, value, err))
            return run.error(value, path + ": " + err);
    return -1;
}

Problem checkPrint(const Node& v, std::string_view name) {
    if (v.isScalar()) return std::nullopt;
    if (!v.isList()) return "'print' takes a path or a list of paths";
    for (auto& i : v.items)
        if (!i.isScalar()) return "'print' takes a path or a list of paths";
    return std::nullopt;
}

// Prints one JSON line per step. A path that can't be read shows as null and the run goes on, so
// paths A and B may give {"print": {"A": 1, "B": null}, ...}. An empty list prints an empty
// object.
int runPrint(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    std::vector<std::string> paths;
    if (v.isScalar())
        paths.push_back(v.scalar);
    else
        for (auto& i : v.items) paths.push_back(i.scalar);
    std::string line = "{\"print\": {";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto value = run.read(paths[i], nullptr);
        line += (i ? ", " : "") + content::jsonQuote(paths[i]) + ": " + (value ? content::toJson(*value) : "null");
    }
    run.out() << line << "}, " << run.where(s) << "}\n";
    return -1;
}

Problem checkScreenshot(const Node& v, std::string_view name) {
    // The minimum of five characters asks for a name before the extension, and as it is tested
    // first it also keeps size() - 4 from wrapping below zero.
    if (!v.isScalar() || v.scalar.size() < 5 || v.scalar.substr(v.scalar.size() - 4) != ".png")
        return "'screenshot' takes a file name ending in .png";
    return std::nullopt;
}

int runScreenshot(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    if (!run.view) {
        // Without --window the first screenshot opens a frame buffer of the run's size, with no display.
        std::string why;
        // Kept in the run, so later screenshots use the same view instead of opening another.
        run.view = WindowModule::openFrameView(run.world(), false, run.options().width, run.options().height, why);
        if (!run.view) return run.error(v, "no screenshot can be taken: " + why);
    }
    if (!run.view->screenshot(run.world(), v.scalar))
        return run.error(v, "the screenshot could not be written to " + v.scalar);
    // Reached only after the image was written, so this line in the output means that the
    // screenshot succeeded.
    run.out() << "{\"screenshot\": " << content::jsonQuote(v.scalar) << ", \"view\": \"" << run.view->kind()
              << "\", \"size\": [" << run.view->width() << ", " << run.view->height() << "], " << run.where(s)
              << "}\n";
    return -1;
}

}  // namespace

void addWorldSteps(StepTable& t) {
    t.push_back({"wait", checkWait, runWait});
    t.push_back({"frames", checkFrames, runFrames});
    t.push_back({"call", checkCall, runCall});
    t.push_back({"set", checkSet, runSet});
    t.push_back({"print", checkPrint, runPrint});
    t.push_back({"screenshot", checkScreenshot, runScreenshot});
}

}  // namespace nh::app
