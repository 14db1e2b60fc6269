// The scenario runner. A scenario is checked completely before anything runs, so
// a misspelt step is reported with its place instead of half a run. Input steps
// queue scripted events for the coming frames; time passes only in `wait` and
// `frames`.
#include "app/ScenarioRunner.h"

#include "engine/reflect/Codecs.h"
#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/ValuePath.h"
#include "engine/content/ValueText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/player/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Camera.h"
#include "engine/store/Preferences.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

namespace nh::app {

using content::Node;

namespace {

// The touch id of the stick. Press, move and release must share it, or a later step would not
// reach the touch that an earlier one began.
constexpr int kStickFinger = 100;

// One checked step. The value points into the parsed document, so that document has to outlive the
// list of steps; line and column are those of the list item.
struct Step {
    std::string kind;
    const Node* value = nullptr;
    int line = 0, column = 0;
};

struct ScenarioError {
    int line, column;
    std::string message;
};

// A name has to be here, in checkStep and in Run::step. One that is only listed here would pass
// the check and then do nothing when run.
const std::set<std::string> kStepKinds = {"wait",  "frames",   "stick",   "drag", "key",    "key_hold",
                                          "key_release", "tap", "face",    "teleport", "call", "set",
                                          "print", "expect",   "expect_log", "expect_near"};

// Goes through the same JSON writer as the values, so times and tolerances are printed in the same
// form as they are.
std::string num(double d) { return content::toJson(Value(d)); }

// Checks the shape of a step's value; the names it refers to are checked when it runs.
std::optional<std::string> checkStep(const Step& s) {
    const Node& v = *s.value;
    auto isNumber = [](const Node& n) {
        // Quoted text is not a number, even if it reads like one: 5 is accepted and "5" is
        // refused.
        if (!n.isScalar() || n.quoted) return false;
        return content::valueFromNode(n).isNumber();
    };
    auto pair = [&](const Node& n) { return n.isList() && n.items.size() == 2 && isNumber(n.items[0]) && isNumber(n.items[1]); };
    const std::string& k = s.kind;
    if (k == "wait") {
        if (!isNumber(v) || content::valueFromNode(v).asDouble() < 0) return "'wait' takes a number of seconds (0 or more)";
    } else if (k == "frames") {
        const Value x = content::valueFromNode(v);
        // Only a whole number will do: 3 passes, 2.5 is refused although 'wait' would take it. 0
        // is allowed and runs no frames.
        if (!std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 0) return "'frames' takes a whole number (0 or more)";
    } else if (k == "stick" || k == "drag") {
        if (!pair(v)) return "'" + k + "' takes [x, y]";
    } else if (k == "key" || k == "key_hold" || k == "key_release" || k == "tap" || k == "face" || k == "teleport") {
        // Only the shape is tested. Whether the object exists depends on what is loaded when the
        // step is reached.
        if (!v.isScalar() || v.scalar.empty()) return "'" + k + "' takes a name";
    } else if (k == "call") {
        // The short form is a plain text with no argument. The map form needs a target and may
        // have an arg; any other key is refused, so a misspelt arg is not silently lost.
        if (v.isScalar()) return std::nullopt;
        if (!v.isMap() || !v.get("target")) return "'call' takes \"Path#Component.Operation\" or {target: ..., arg: ...}";
        for (auto& [key, x] : v.map)
            if (key != "target" && key != "arg") return "unknown key '" + key + "' in 'call' (target, arg)";
    } else if (k == "set" || k == "expect") {
        // An empty map is refused, since an 'expect' without paths would pass without testing
        // anything.
        if (!v.isMap() || v.map.empty()) return "'" + k + "' takes a map of paths to values";
    } else if (k == "expect_near") {
        if (!v.isMap() || v.map.empty()) return "'expect_near' takes a map of paths to values and a tolerance";
        // This key is reserved in 'expect_near', so a path with that exact name cannot be tested
        // there. In a plain 'expect' it would be read as a path.
        if (auto t = v.get("tolerance"); t && (!isNumber(*t) || content::valueFromNode(*t).asDouble() < 0))
            return "'tolerance' is a number (0 or more)";
    } else if (k == "print") {
        if (v.isScalar()) return std::nullopt;
        if (!v.isList()) return "'print' takes a path or a list of paths";
        for (auto& i : v.items)
            if (!i.isScalar()) return "'print' takes a path or a list of paths";
    } else if (k == "expect_log") {
        if (!v.isScalar()) return "'expect_log' takes a text";
    }
    return std::nullopt;
}

// Holds the state of a single scenario run. The registry, streams and options are kept by
// reference and must outlive it, and a new run needs a new object because the failure flag and the
// log are not reset.
class Run {
public:
    Run(const content::Registry& registry, std::ostream& out, std::ostream& err, std::string source,
        const RunOptions& options)
        : registry_(registry), out_(out), err_(err), source_(std::move(source)), options_(options) {}

    ~Run() {
        // The listener captures this object, so it is removed before the members, the world among
        // them, are destroyed. The id is still -1 when the scenario was refused before the
        // listener was added.
        if (logListener_ >= 0) log::removeListener(logListener_);
        log::setConsoleOutput(true);
    }

    int run(const Node& root, const std::filesystem::path& baseDir);

private:
    int error(int line, int column, const std::string& message) {
        err_ << source_;
        // Places count from 1, so a line of 0 means the place is unknown and is left out. The
        // return value lets a caller report and stop in one statement.
        if (line > 0) err_ << ":" << line << ":" << column;
        err_ << ": " << message << "\n";
        return ScenarioRunner::kError;
    }
    int error(const Node& at, const std::string& message) { return error(at.line, at.column, message); }
    std::string where(const Step& s) const {
        // Gives members without braces, to be placed inside an object the caller has opened. It
        // needs the world, so it can be used only once the run has made one.
        return fmt::format("\"frame\": {}, \"time\": {}, \"line\": {}", world_->time().frameCount(),
                           num(world_->time().time()), s.line);
    }
    std::optional<Value> read(const std::string& path, std::string* why) {
        return content::ValuePath::read(*world_, registry_, path, why);
    }
    SceneObject* player() { return world_->findObjectWithTag("Player"); }
    SceneObject* objectOf(const Node& n, std::string& err) {
        SceneObject* o = content::ValuePath::object(*world_, n.scalar);
        if (!o) err = "no object '" + n.scalar + "'";
        return o;
    }
    ScriptedInputBackend& input() { return world_->system<Input>().scripted(); }
    // The zero result is only a fallback: 'tap' and 'drag' both make sure one of the two
    // components is there before they ask.
    static glm::vec2 centreOf(SceneObject& o) {
        if (auto* w = o.getComponent<Widget>()) return w->screenRect().center();
        if (auto* r = o.getComponent<RectTransform>()) return r->screenRect().center();
        return glm::vec2(0.f);
    }

    // Each returns -1 to go on, or an exit status.
    int step(const Step& s);
    int stick(const Step& s);
    int drag(const Step& s);

    const content::Registry& registry_;
    std::ostream& out_;
    std::ostream& err_;
    std::string source_;
    const RunOptions& options_;
    std::unique_ptr<World> world_;
    int logListener_ = -1;
    // Log lines since the scene loaded or since the last 'expect_log', whichever came later.
    std::vector<std::string> logSinceExpect_;
    // A failed expectation sets this and the run goes on, so one run can report several. It
    // decides the status only after the last step.
    bool failed_ = false;
    // Whether the stick's touch is down. It stays down across steps until a 'stick' of [0, 0]
    // lifts it.
    bool stickHeld_ = false;
};

// Works in three stages: read and check the entire document, build the world and load the scene,
// then carry out the steps. Up to the end of the first stage nothing global has changed, so a
// refused scenario leaves the current game as it was.
int Run::run(const Node& root, const std::filesystem::path& baseDir) {
    if (!root.isMap()) return error(root, "a scenario is a map with 'scene' and 'steps'");
    const Node* scene = nullptr;
    const Node* steps = nullptr;
    int fps = 60;
    std::uint64_t seed = 0;
    const Node* prefs = nullptr;
    for (auto& [key, v] : root.map) {
        const Value x = content::valueFromNode(v);
        if (key == "scene") {
            if (!v.isScalar() || v.scalar.empty()) return error(v, "'scene' names a scene of the build or a scene file");
            scene = &v;
        } else if (key == "fps") {
            if (!std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 1 || x.asInt() > 1000)
                return error(v, "'fps' is a whole number from 1 to 1000");
            fps = int(x.asInt());
        } else if (key == "seed") {
            if (!std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 0) return error(v, "'seed' is a whole number (0 or more)");
            seed = std::uint64_t(x.asInt());
        } else if (key == "prefs") {
            // A key with nothing after it counts as empty, here and for 'steps'.
            if (!v.isMap() && !v.isNull()) return error(v, "'prefs' is a map of keys to whole numbers, floats or texts");
            for (auto& [pk, pv] : v.map)
                if (!pv.isScalar()) return error(pv, "preference '" + pk + "' is a whole number, a float or a text");
            prefs = &v;
        } else if (key == "steps") {
            if (!v.isList() && !v.isNull()) return error(v, "'steps' is a list of steps");
            steps = &v;
        } else {
            return error(v, "unknown key '" + key + "' in a scenario (scene, fps, seed, prefs, steps)");
        }
    }
    if (!scene) return error(root, "a scenario names its 'scene'");

    std::vector<Step> list;
    // A scenario without steps is valid: it passes if its scene loads.
    if (steps)
        for (const Node& item : steps->items) {
            // For "- wait: 2" the kind is "wait" and the value is the node 2. An item with two
            // names is refused, since their order would be unclear.
            if (!item.isMap() || item.map.size() != 1)
                return error(item, "a step is a map of one step name to its value");
            Step s{item.map.front().first, &item.map.front().second, item.line, item.column};
            // Must come before checkStep, which lets through a kind it does not know.
            if (!kStepKinds.count(s.kind)) return error(item, "unknown step '" + s.kind + "'");
            if (auto problem = checkStep(s)) return error(*s.value, *problem);
            list.push_back(s);
        }

    // A fresh game.
    if (options_.resetStatics) options_.resetStatics();
    world_ = std::make_unique<World>();
    World& w = *world_;
    w.makeCurrent();
    // Frame rate, seed and preferences are all in place before the scene loads, so what runs
    // during loading already depends on them and repeats the same way.
    w.setSimulatedFrameRate(fps);
    w.random().setSeed(seed);
    // The file is opened first and the scenario's own values are written over it, so for a key
    // found in both the scenario wins.
    if (!options_.prefsFile.empty()) w.system<Preferences>().openFile(options_.prefsFile);
    if (prefs)
        for (auto& [k, v] : prefs->map) {
            const Value x = content::valueFromNode(v);
            auto& store = w.system<Preferences>().store();
            // A whole number outside the 32-bit range is kept as its text: 7 is stored as an int,
            // 0.5 as a float and 3000000000 as the string "3000000000".
            if (std::holds_alternative<std::int64_t>(x.data) && x.asInt() >= INT32_MIN && x.asInt() <= INT32_MAX)
                store.setInt(k, int(x.asInt()));
            else if (std::holds_alternative<double>(x.data))
                store.setFloat(k, float(x.asDouble()));
            else
                store.setString(k, v.scalar);
        }
    w.system<Input>().scripted();

    log::setConsoleOutput(false);
    // Lines are collected whether or not tracing is on, because 'expect_log' needs them. Console
    // output is off so that log text does not mix with the JSON lines.
    logListener_ = log::addListener([this](const LogLine& line) {
        logSinceExpect_.push_back(line.text);
        if (!options_.trace || !world_) return;
        const char* level = line.level == LogLevel::Info ? "info" : line.level == LogLevel::Warning ? "warning" : "error";
        out_ << "{\"log\": " << content::jsonQuote(line.text) << ", \"level\": \"" << level
             << "\", \"frame\": " << world_->time().frameCount() << ", \"time\": " << num(world_->time().time())
             << ", \"realtime\": " << num(world_->time().unscaledTime()) << "}\n";
    });

    auto& loader = content::SceneLoader::of(w);
    loader.setRegistry(registry_);
    bool loaded = false;
    const std::string& name = scene->scalar;
    // The build's list is asked first, so a listed name ending in .yaml is not taken for a file.
    if (loader.sceneList().find(name)) {
        loaded = loader.loadScene(name);
    } else if (name.size() > 5 && name.substr(name.size() - 5) == ".yaml") {
        std::filesystem::path file = name;
        // A relative file is looked for beside the scenario first; if it is not there, the path is
        // used as written.
        if (file.is_relative() && std::filesystem::exists(baseDir / file)) file = baseDir / file;
        loaded = loader.loadSceneFile(file);
    } else {
        return error(*scene, "scene '" + name + "' is not in the build's scene list (nor a .yaml file)");
    }
    if (!loaded) {
        for (auto& e : loader.lastErrors()) err_ << e.toString() << "\n";
        return error(*scene, "scene '" + name + "' could not be loaded");
    }
    // Messages from loading are dropped, so 'expect_log' can match only what the steps cause.
    logSinceExpect_.clear();

    for (const Step& s : list) {
        int status = -1;
        try {
            status = step(s);
        } catch (const std::exception& e) {
            // An exception ends the run as an error at the step's place and does not escape to the
            // caller.
            status = error(s.line, s.column, std::string("step failed: ") + e.what());
        }
        if (status >= 0) return status;
        // Flushed after each step, so the lines already produced are not lost if a later step
        // brings the process down.
        out_.flush();
    }
    return failed_ ? ScenarioRunner::kFailed : ScenarioRunner::kPassed;
}

// Looks names up at the moment the step runs, so a step can use objects that earlier steps brought
// in. An unknown object is an error and stops the run, while a failed expectation is only noted.
int Run::step(const Step& s) {
    World& w = *world_;
    const Node& v = *s.value;
    std::string err;
    const std::string& k = s.kind;
    if (k == "wait") {
        w.runFor(content::valueFromNode(v).asDouble());
    } else if (k == "frames") {
        w.runFrames(int(content::valueFromNode(v).asInt()));
    } else if (k == "key") {
        input().tapKey(v.scalar);
    } else if (k == "key_hold") {
        input().pressKey(v.scalar);
    } else if (k == "key_release") {
        input().releaseKey(v.scalar);
    } else if (k == "stick") {
        return stick(s);
    } else if (k == "drag") {
        return drag(s);
    } else if (k == "tap") {
        SceneObject* o = objectOf(v, err);
        if (!o) return error(v, err);
        // Without this test centreOf would return (0, 0) and the click would land in a corner of
        // the screen.
        if (!o->getComponent<Widget>() && !o->getComponent<RectTransform>())
            return error(v, "object '" + v.scalar + "' is not on the screen (it has no widget)");
        input().click(centreOf(*o));
    } else if (k == "face" || k == "teleport") {
        SceneObject* p = player();
        if (!p) return error(v, "no object tagged \"Player\" is loaded");
        SceneObject* target = objectOf(v, err);
        if (!target) return error(v, err);
        const glm::vec3 to = target->transform().position();
        if (k == "teleport") {
            // The top of the player's hierarchy is moved, so everything under it comes along. It
            // is the root that lands on the target; a player object offset from it keeps that
            // offset.
            SceneObject* root = p;
            while (root->parent()) root = root->parent();
            root->transform().setPosition(to);
        } else {
            Camera* cam = p->getComponentInChildren<Camera>(true);
            const glm::vec3 from = cam ? cam->transform().position() : p->transform().position();
            const glm::vec3 d = to - from;
            // A target straight above or below gives no direction to turn to, so the body keeps
            // its heading. Otherwise an offset of (1, 0, 0) gives a yaw of 90 degrees and (0, 0,
            // 1) gives 0.
            if (d.x != 0.f || d.z != 0.f) {
                const float yaw = glm::degrees(std::atan2(d.x, d.z));
                p->transform().setEulerAngles({0.f, yaw, 0.f});
            }
            // Comes after the body has turned, since that turn also moves and rotates a camera
            // below it.
            if (cam && cam->object().isDescendantOf(*p)) cam->transform().lookAt(to);
            // A first-person look keeps target rotations of its own: start it from the new pose,
            // or it turns the player back on its next step.
            if (auto* fpc = p->getComponent<game::FirstPersonController>(); fpc && cam)
                fpc->m_MouseLook.Init(p->transform(), cam->transform());
        }
    } else if (k == "call") {
        const Node* target = v.isScalar() ? &v : v.get("target");
        static const Node kNull;
        // The operation is always passed a node, so a call without an argument gets an empty one.
        // It is static and outlives the call.
        const Node* arg = v.isMap() && v.get("arg") ? v.get("arg") : &kNull;
        if (!target->isScalar()) return error(*target, "'target' is \"Path#Component.Operation\"");
        if (!content::ValuePath::call(w, registry_, target->scalar, *arg, err)) return error(*target, err);
    } else if (k == "set") {
        // Values are written one by one. If one fails the run stops there, and those written
        // before it stay in place.
        for (auto& [path, value] : v.map)
            if (!content::ValuePath::write(w, registry_, path, value, err)) return error(value, path + ": " + err);
    } else if (k == "print") {
        std::vector<std::string> paths;
        if (v.isScalar())
            paths.push_back(v.scalar);
        else
            for (auto& i : v.items) paths.push_back(i.scalar);
        std::string line = "{\"print\": {";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            auto value = read(paths[i], nullptr);
            // A path that cannot be read prints as null and does not fail the run, so printing is
            // not a way to test that something exists.
            line += (i ? ", " : "") + content::jsonQuote(paths[i]) + ": " + (value ? content::toJson(*value) : "null");
        }
        out_ << line << "}, " << where(s) << "}\n";
    } else if (k == "expect" || k == "expect_near") {
        const Node* tol = k == "expect_near" ? v.get("tolerance") : nullptr;
        // The margin is 0.001 for 'expect_near' when none is given, and 0 for 'expect'.
        const double tolerance = tol ? content::valueFromNode(*tol).asDouble() : (k == "expect_near" ? 1e-3 : 0.0);
        for (auto& [path, expectedNode] : v.map) {
            // Skips the tolerance entry by comparing addresses, which works because tol points
            // into this same map and the loop takes its nodes by reference.
            if (tol && &expectedNode == tol) continue;
            const Value expected = content::valueFromNode(expectedNode);
            std::string why;
            auto actual = read(path, &why);
            // A path that cannot be read counts as not held, and the reason is added to the line
            // as "error". The loop continues, so each path that fails gets a line of its own.
            const bool held = actual && content::nearValue(*actual, expected, tolerance);
            if (held) continue;
            failed_ = true;
            out_ << "{\"" << k << "\": " << content::jsonQuote(path) << ", \"expected\": " << content::toJson(expected)
                 << ", \"actual\": " << (actual ? content::toJson(*actual) : "null");
            if (tol) out_ << ", \"tolerance\": " << num(tolerance);
            if (!actual) out_ << ", \"error\": " << content::jsonQuote(why);
            out_ << ", " << where(s) << "}\n";
        }
    } else if (k == "expect_log") {
        bool found = false;
        for (auto& l : logSinceExpect_)
            if (l.find(v.scalar) != std::string::npos) found = true;
        // Cleared whether or not the text was found. If one frame logs "a" and "b", two
        // 'expect_log' steps in a row cannot find both, because the first uses up the lines.
        logSinceExpect_.clear();
        if (!found) {
            failed_ = true;
            out_ << "{\"expect_log\": " << content::jsonQuote(v.scalar) << ", \"actual\": null, " << where(s) << "}\n";
        }
    }
    return -1;
}

int Run::stick(const Step& s) {
    const Node& v = *s.value;
    const glm::vec2 dir(float(content::valueFromNode(v.items[0]).asDouble()),
                        float(content::valueFromNode(v.items[1]).asDouble()));
    FixedJoystick* stick = world_->findFirst<FixedJoystick>();
    if (!stick) return error(v, "no on-screen joystick is loaded");
    const Rect r = stick->screenRect();
    // Half the shorter side, scaled by the handle's range. On a 200 by 300 stick with a range of 1
    // the radius is 100, so [0.5, 0] puts the finger 50 to the right of the centre.
    const float radius = std::min(r.size.x, r.size.y) * 0.5f * stick->handleRange;
    const glm::vec2 centre = r.center();
    // Each axis is limited on its own, so [1, 1] lands about 1.41 radii from the centre.
    const glm::vec2 at = centre + glm::vec2(std::clamp(dir.x, -1.f, 1.f), std::clamp(dir.y, -1.f, 1.f)) * radius;
    // [0, 0] means letting go. If the stick is not held nothing is queued, so repeating it is
    // harmless.
    if (dir == glm::vec2(0.f)) {
        if (stickHeld_) input().endTouch(kStickFinger, centre);
        stickHeld_ = false;
    } else if (!stickHeld_) {
        // Pressed on the centre (inside the widget), then moved out to the direction in the same frame.
        input().beginTouch(kStickFinger, centre);
        input().moveTouch(kStickFinger, at);
        stickHeld_ = true;
    } else {
        // The finger is already down, so it slides to the new direction without a release in
        // between.
        input().moveTouch(kStickFinger, at);
    }
    return -1;
}

int Run::drag(const Step& s) {
    const Node& v = *s.value;
    const glm::vec2 by(float(content::valueFromNode(v.items[0]).asDouble()),
                       float(content::valueFromNode(v.items[1]).asDouble()));
    // On the touch field if the game has one, else on the right half of the screen.
    glm::vec2 from = world_->system<Screen>().size() * glm::vec2(0.75f, 0.5f);
    // The field is found by its registered name, so the step also works when no such type is
    // registered; the drag then starts at the default point, (960, 360) on a 1280 by 720 screen.
    if (const content::TypeInfo* field = registry_.find("FixedTouchField")) {
        SceneObject* found = nullptr;
        world_->forEachObject(false, [&](SceneObject& o) {
            if (registry_.findComponent(o, field->name)) found = &o;
            // Returning false ends the walk, so the first object with the component is used.
            return found == nullptr;
        });
        if (found && (found->getComponent<Widget>() || found->getComponent<RectTransform>())) from = centreOf(*found);
    }
    // The mouse pointer: pressed in the next frame, moved by the drag in the one after, then released.
    auto& in = input();
    // The last argument is a number of frames ahead. A drag of [100, 0] from (960, 360) presses
    // there in frame 0, moves to (1060, 360) in frame 1 and lets go in frame 2, so three frames
    // must run before it is over.
    in.moveMouse(from, 0);
    in.pressMouse(0, from, 0);
    in.moveMouse(from + by, 1);
    in.releaseMouse(0, from + by, 2);
    return -1;
}

}  // namespace

ScenarioRunner::ScenarioRunner(const content::Registry& registry, std::ostream& out, std::ostream& err)
    : registry_(registry), out_(out), err_(err) {}

// The source is only a label for messages. baseDir is where a relative scene file is looked for
// first, since a text has no folder of its own.
int ScenarioRunner::runText(std::string_view yaml, const std::string& source, const std::filesystem::path& baseDir,
                            const RunOptions& options) {
    content::ContentError readError;
    auto root = content::DocumentReader::parse(yaml, source, readError);
    if (!root) {
        err_ << readError.toString() << "\n";
        return kError;
    }
    // Declared after root, so the document is still there for as long as the run holds pointers
    // into it.
    Run run(registry_, out_, err_, source, options);
    return run.run(*root, baseDir);
}

int ScenarioRunner::runFile(const std::filesystem::path& scenario, const RunOptions& options) {
    content::ContentError readError;
    // Written with forward slashes, so error places look the same on every platform.
    const std::string source = scenario.generic_string();
    auto root = content::DocumentReader::read(scenario, source, readError);
    if (!root) {
        err_ << readError.toString() << "\n";
        return kError;
    }
    Run run(registry_, out_, err_, source, options);
    // The scenario's own folder is the base, so a scene file kept beside it can be named without a
    // path.
    return run.run(*root, scenario.parent_path());
}

}  // namespace nh::app
