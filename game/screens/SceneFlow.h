#pragma once
// The game's door to scene changes: loads by name (single or additive, at once or
// asynchronously with a progress), unloads, and the active scene. Scenes are built
// by a builder installed by the app or a test (name -> filled scene); without one,
// a loaded scene is an empty scene of that name. Every request is written to the
// log ("Load scene: <name>") and kept in requests() so that flows can be checked.
//
// An asynchronous load reports progress 0..0.9 while it loads and 1 when done;
// by default it completes in the next frame's scene-activation phase. With
// holdAsync set, operations stay pending until a test sets their progress or
// calls finish().
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nh {
class World;
class Scene;
}  // namespace nh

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
    void record(Kind kind, const std::string& name, Mode mode);
    void perform(Operation& op);

    nh::World* world_;
    Builder builder_;
    std::vector<Request> requests_;
    std::vector<OperationPtr> pending_;
};

}  // namespace game
