// A scenario is checked completely before anything runs, so a misspelt step is
// reported with its place instead of half a run. Input steps queue scripted events
// for the coming frames; time passes only in `wait` and `frames`.
#include "app/scenario/ScenarioRun.h"

#include "app/module/WindowModule.h"
#include "app/scenario/ScenarioPaths.h"
#include "app/scenario/StepTable.h"
#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/ValuePath.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"
#include "engine/window/FrameView.h"

#include <fmt/format.h>

#include <climits>
#include <ostream>

namespace nh::app {

using content::Node;

// The registry, streams and options are kept by reference and must outlive the run. The path state
// is made here because the trace later holds a reference to its analytics list.
ScenarioRun::ScenarioRun(const content::Registry& registry, std::ostream& out, std::ostream& err, std::string source,
                         const RunOptions& options)
    : registry_(registry), out_(out), err_(err), source_(std::move(source)), options_(options),
      paths_(std::make_unique<ScenarioPaths::State>()) {}

// The order matters. The hook draws through `view`, so it goes first; the view and the trace then
// go while the world and the path state they were built on still exist. The world is null if the
// scenario was refused before one was made.
ScenarioRun::~ScenarioRun() {
    if (drawHook_ >= 0 && world_) world_->removeEndOfFrameHook(drawHook_);
    view.reset();
    trace_.reset();
}

// A line of 0 leaves out the place, for errors that belong to no line of the scenario. The status
// is returned so that a caller can write `return error(...)`.
int ScenarioRun::error(int line, int column, const std::string& message) {
    err_ << source_;
    if (line > 0) err_ << ":" << line << ":" << column;
    err_ << ": " << message << "\n";
    return ScenarioRunner::kError;
}

// Gives the fields without braces, to be placed inside an object the step is writing.
std::string ScenarioRun::where(const Step& s) const {
    return fmt::format("\"frame\": {}, \"time\": {}, \"line\": {}", world_->time().frameCount(),
                       content::toJson(Value(world_->time().time())), s.line);
}

std::optional<Value> ScenarioRun::read(const std::string& path, std::string* why) {
    return ScenarioPaths::read(*world_, registry_, path, why, *paths_);
}

ScriptedInputBackend& ScenarioRun::input() { return world_->system<Input>().scripted(); }

SceneObject* ScenarioRun::player() { return world_->findObjectWithTag("Player"); }

// Returns null with `err` filled in when the path finds nothing; `err` is left alone otherwise.
SceneObject* ScenarioRun::objectOf(const Node& n, std::string& err) {
    SceneObject* o = content::ValuePath::object(*world_, n.scalar);
    if (!o) err = "no object '" + n.scalar + "'";
    return o;
}

// A widget's rectangle is preferred to the RectTransform's. An object with neither gives (0, 0),
// which a caller cannot tell from a real centre there.
glm::vec2 ScenarioRun::centreOf(SceneObject& o) {
    if (auto* w = o.getComponent<Widget>()) return w->screenRect().center();
    if (auto* r = o.getComponent<RectTransform>()) return r->screenRect().center();
    return glm::vec2(0.f);
}

// Reads the keys, checks the steps, builds and prepares the world, loads the scene, then performs
// the steps in order. Errors that need the world, such as a scene that is not in the list, can
// only appear after the world is made.
int ScenarioRun::run(const Node& root, const std::filesystem::path& baseDir) {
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
            // Testing the held type first refuses texts and floats before asInt is used.
            if (!std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 1 || x.asInt() > 1000)
                return error(v, "'fps' is a whole number from 1 to 1000");
            fps = int(x.asInt());
        } else if (key == "seed") {
            if (!std::holds_alternative<std::int64_t>(x.data) || x.asInt() < 0) return error(v, "'seed' is a whole number (0 or more)");
            seed = std::uint64_t(x.asInt());
        } else if (key == "prefs") {
            if (!v.isMap() && !v.isNull()) return error(v, "'prefs' is a map of keys to whole numbers, floats or texts");
            for (auto& [pk, pv] : v.map) {
                if (!pv.isScalar()) return error(pv, "preference '" + pk + "' is a whole number, a float or a text");
                const Value px = content::valueFromNode(pv);
                // The store takes an int, so 2147483648 is refused here before the cast further
                // down could change it. Quoted digits are kept as text and have no such limit.
                if (!pv.quoted && std::holds_alternative<std::int64_t>(px.data) &&
                    (px.asInt() < INT32_MIN || px.asInt() > INT32_MAX))
                    return error(pv, "preference '" + pk + "' is a whole number beyond what the store keeps (" +
                                         std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) + ")");
            }
            prefs = &v;
        } else if (key == "steps") {
            // A `steps:` with nothing after it is accepted. Such a run, or one without the key,
            // only loads its scene.
            if (!v.isList() && !v.isNull()) return error(v, "'steps' is a list of steps");
            steps = &v;
        } else {
            return error(v, "unknown key '" + key + "' in a scenario (scene, fps, seed, prefs, steps)");
        }
    }
    if (!scene) return error(root, "a scenario names its 'scene'");

    // Each Step points into the node tree, so `root` must stay alive and unchanged until the last
    // step has run.
    std::vector<std::pair<Step, const StepKind*>> list;
    if (steps)
        for (const Node& item : steps->items) {
            if (!item.isMap() || item.map.size() != 1)
                return error(item, "a step is a map of one step name to its value");
            // The step carries the place of its list item, used for errors while running; a bad
            // value found by check() is reported at the value itself.
            Step s{item.map.front().first, &item.map.front().second, item.line, item.column};
            const StepKind* kind = findStep(s.kind);
            if (!kind) return error(item, "unknown step '" + s.kind + "'");
            if (auto problem = kind->check(*s.value, s.kind)) return error(*s.value, *problem);
            list.emplace_back(s, kind);
        }

    // A fresh game.
    if (options_.resetStatics) options_.resetStatics();
    world_ = std::make_unique<World>();
    World& w = *world_;
    w.makeCurrent();
    w.setSimulatedFrameRate(fps);
    w.random().setSeed(seed);
    // Opened before the scenario's own `prefs` are set, so that those win over values from the
    // file. Both come before the scene loads, so the scene starts with them.
    if (!options_.prefsFile.empty()) w.system<Preferences>().openFile(options_.prefsFile);
    if (prefs)
        for (auto& [k, v] : prefs->map) {
            const Value x = content::valueFromNode(v);
            auto& store = w.system<Preferences>().store();
            // Unquoted 3 is stored as an int and 2.5 as a float; quoted "3", and any other scalar,
            // is stored as its text.
            if (!v.quoted && std::holds_alternative<std::int64_t>(x.data))
                store.setInt(k, int(x.asInt()));
            else if (!v.quoted && std::holds_alternative<double>(x.data))
                store.setFloat(k, float(x.asDouble()));
            else
                store.setString(k, v.scalar);
        }
    w.system<Input>().scripted();
    if (!options_.version.empty()) w.system<Application>().setVersion(options_.version);
    w.system<Screen>().setSize(options_.width, options_.height);
    if (options_.window) {
        std::string why;
        view = WindowModule::openFrameView(w, true, options_.width, options_.height, why);
        // No line of the scenario is at fault here, hence the place 0, 0.
        if (!view) return error(0, 0, "the run cannot be drawn: " + why);
        // The hook captures this run, so its id is kept for the destructor to remove it.
        drawHook_ = w.addEndOfFrameHook([this] {
            view->pumpEvents();
            view->draw(*world_);
        });
    }
    // Starts before the scene loads, so that what loading logs, plays or reports is traced too.
    trace_ = std::make_unique<ScenarioTrace>(w, out_, options_.trace, paths_->analytics);

    auto& loader = content::SceneLoader::of(w);
    loader.setRegistry(registry_);
    bool loaded = false;
    const std::string& name = scene->scalar;
    // The scene list is asked first, so a listed name that ends in ".yaml" is still loaded as a
    // listed scene.
    if (loader.sceneList().find(name)) {
        loaded = loader.loadScene(name);
    } else if (name.size() > 5 && name.substr(name.size() - 5) == ".yaml") {
        std::filesystem::path file = name;
        std::error_code ec;  // a name the file system cannot even look up (too long, ...) is simply not found
        // With a base directory "tests", "room.yaml" becomes "tests/room.yaml" if that exists.
        // Otherwise the path is used as written, relative to the working directory.
        if (file.is_relative() && std::filesystem::exists(baseDir / file, ec)) file = baseDir / file;
        loaded = loader.loadSceneFile(file);
    } else {
        return error(*scene, "scene '" + name + "' is not in the build's scene list (nor a .yaml file)");
    }
    if (!loaded) {
        // The loader's errors come first, followed by the line of the scenario that asked for the
        // scene.
        for (auto& e : loader.lastErrors()) err_ << e.toString() << "\n";
        return error(*scene, "scene '" + name + "' could not be loaded");
    }
    // Log lines from loading must not satisfy the first log expectation. Analytics events from
    // loading are kept and can still be read.
    logSinceExpect().clear();

    for (const auto& [s, kind] : list) {
        int status = -1;
        try {
            // A negative status means go on; 0 or more ends the run at once with that status. An
            // expectation that does not hold calls fail() to let later steps run.
            status = kind->run(*this, s);
        } catch (const std::exception& e) {
            // An exception from a step becomes an error at the step's place, so the run still ends
            // with an exit status.
            status = error(s.line, s.column, std::string("step failed: ") + e.what());
        }
        if (status >= 0) return status;
        // Makes the output of finished steps visible even if a later step takes long or ends the
        // process.
        out_.flush();
    }
    return failed_ ? ScenarioRunner::kFailed : ScenarioRunner::kPassed;
}

}  // namespace nh::app
