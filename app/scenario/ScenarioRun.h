#pragma once
// One run of a scenario: its world, its output and what its steps keep between
// them (the log since the previous log expectation, fingers held down, the view
// it draws into). Steps (StepTable.h) act on it.
#include "app/scenario/ScenarioPaths.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioTrace.h"
#include "engine/core/Value.h"
#include "engine/reflect/Node.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nh {
class FrameView;
class SceneObject;
class ScriptedInputBackend;
class World;
}  // namespace nh

namespace nh::app {

// A step as written: its name, its value and its place.
struct Step {
    std::string kind;
    const content::Node* value = nullptr;
    int line = 0, column = 0;
};

class ScenarioRun {
public:
    ScenarioRun(const content::Registry& registry, std::ostream& out, std::ostream& err, std::string source,
                const RunOptions& options);
    ~ScenarioRun();

    int run(const content::Node& root, const std::filesystem::path& baseDir);

    // ---- For steps ----
    World& world() { return *world_; }
    const content::Registry& registry() const { return registry_; }
    const RunOptions& options() const { return options_; }
    std::ostream& out() { return out_; }
    // Reports a scenario error with its place; returns the exit status for it.
    int error(int line, int column, const std::string& message);
    int error(const content::Node& at, const std::string& message) { return error(at.line, at.column, message); }
    // An expectation that did not hold: the run goes on and exits 1.
    void fail() { failed_ = true; }
    // `"frame": n, "time": t, "line": l` for an output line of the step.
    std::string where(const Step& s) const;
    // A value by path: the runner's own paths (ScenarioPaths.h), then the engine's.
    std::optional<Value> read(const std::string& path, std::string* why);

    ScriptedInputBackend& input();
    SceneObject* player();
    SceneObject* objectOf(const content::Node& n, std::string& err);
    static glm::vec2 centreOf(SceneObject& o);

    // Log lines since the previous log expectation that matched.
    std::vector<std::string>& logSinceExpect() { return trace_->logSinceExpect(); }

    // What steps keep between them.
    bool stickHeld = false;
    std::set<int> fingersDown;
    std::unique_ptr<FrameView> view;

private:
    const content::Registry& registry_;
    std::ostream& out_;
    std::ostream& err_;
    std::string source_;
    const RunOptions& options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ScenarioTrace> trace_;
    std::unique_ptr<ScenarioPaths::State> paths_;
    int drawHook_ = -1;
    bool failed_ = false;
};

}  // namespace nh::app
