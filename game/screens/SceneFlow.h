#pragma once
// The game's door to scene changes: loads by name (single or additive, at once or
// asynchronously with a progress), unloads, and the active scene. Every request is
// written to the log ("Load scene: <name>") and kept in requests() so that flows
// can be checked.
//
// The engine's scene loader (the build's scene list) does the work, unless a
// builder is installed (tests): then a load makes a scene of that name and hands
// it to the builder to fill, and an asynchronous load completes in the next
// frame's scene-activation phase, or, with holdAsync set, when a test sets its
// progress and calls finish().
#include "engine/content/SceneOperation.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nh {
class World;
class Scene;
}  // namespace nh

namespace nh::content {
class SceneLoader;
}

namespace game {

class SceneFlow : public nh::EngineSystem {
public:
    enum class Mode { Single, Additive };
    enum class Kind { Load, LoadAsync, UnloadAsync, SetActive };

    struct Operation {
        std::string scene;
        Mode mode = Mode::Single;
        bool unload = false;
        float progress = 0.f;
        bool isDone = false;
        std::shared_ptr<nh::content::SceneOperation> engine;  // the engine's, when it loads
        float currentProgress() const { return engine ? engine->progress() : progress; }
        bool done() const { return engine ? engine->isDone() : isDone; }
    };
    using OperationPtr = std::shared_ptr<Operation>;
    using Builder = std::function<void(nh::World& world, nh::Scene& scene)>;

    struct Request {
        Kind kind;
        std::string scene;
        Mode mode;
        long long frame;
    };

    explicit SceneFlow(nh::World& world) : world_(&world) {}

    // The current world's scene flow.
    static SceneFlow& get();

    void setBuilder(Builder builder) { builder_ = std::move(builder); }
    // A builder that leaves every scene empty (tests that only follow the flow).
    void useEmptyScenes() {
        builder_ = [](nh::World&, nh::Scene&) {};
    }

    void LoadScene(const std::string& name, Mode mode = Mode::Single);
    OperationPtr LoadSceneAsync(const std::string& name, Mode mode = Mode::Single);
    // Unloads the loaded scene of that name (none: a warning, and a finished operation).
    OperationPtr UnloadSceneAsync(const std::string& name);
    // False (with a warning) when no loaded scene has that name.
    bool SetActiveScene(const std::string& name);

    bool holdAsync = false;
    // Completes a held operation now.
    void finish(const OperationPtr& op);

    const std::vector<Request>& requests() const { return requests_; }
    // How many requests of a kind named that scene.
    int count(Kind kind, const std::string& scene) const;

    void onSceneActivation(nh::World& world) override;

private:
    nh::content::SceneLoader& engineLoader();
    void record(Kind kind, const std::string& name, Mode mode);
    void perform(Operation& op);

    nh::World* world_;
    Builder builder_;
    std::vector<Request> requests_;
    std::vector<OperationPtr> pending_;
};

}  // namespace game
