/*
 * Carries out scene requests by one of two routes. Without a builder they go to the engine's
 * loader, and an asynchronous call keeps the loader's operation in the handle it returns. With a
 * builder they are done on the world here, and the handle's own progress and isDone are set
 * instead. The request is recorded before the route is chosen, so the history also holds requests
 * that fail. Asynchronous builder loads wait in pending_ until the activation phase or finish
 * performs them.
 */
#include "game/screens/SceneFlow.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <algorithm>

namespace game {

SceneFlow& SceneFlow::get() { return nh::world().system<SceneFlow>(); }

nh::content::SceneLoader& SceneFlow::engineLoader() {
    auto& loader = nh::content::SceneLoader::of(*world_);
    return loader;
}

void SceneFlow::record(Kind kind, const std::string& name, Mode mode) {
    requests_.push_back({kind, name, mode, world_->time().frameCount()});
}

void SceneFlow::LoadScene(const std::string& name, Mode mode) {
    nh::log::info("Load scene: {}", name);
    record(Kind::Load, name, mode);
    if (!builder_) {
        engineLoader().loadScene(name, mode == Mode::Single ? nh::content::LoadMode::Single
                                                            : nh::content::LoadMode::Additive);
        return;
    }
    // A local is enough here: perform completes the load before it returns and keeps no reference
    // to the operation.
    Operation op;
    op.scene = name;
    op.mode = mode;
    perform(op);
}

SceneFlow::OperationPtr SceneFlow::LoadSceneAsync(const std::string& name, Mode mode) {
    nh::log::info("Load scene: {}", name);
    record(Kind::LoadAsync, name, mode);
    auto op = std::make_shared<Operation>();
    op->scene = name;
    op->mode = mode;
    if (!builder_) {
        op->engine = engineLoader().loadSceneAsync(name, mode == Mode::Single ? nh::content::LoadMode::Single
                                                                              : nh::content::LoadMode::Additive);
        return op;
    }
    // The queue and the caller share the operation, so the caller sees isDone change, and dropping
    // the handle does not cancel the load.
    pending_.push_back(op);
    return op;
}

SceneFlow::OperationPtr SceneFlow::UnloadSceneAsync(const std::string& name) {
    nh::log::info("Unload scene: {}", name);
    record(Kind::UnloadAsync, name, Mode::Single);
    auto op = std::make_shared<Operation>();
    op->scene = name;
    op->unload = true;
    if (!builder_) {
        op->engine = engineLoader().unloadSceneAsync(name);
        return op;
    }
    nh::Scene* scene = world_->findScene(name);
    if (!scene || scene->isUnloading()) {
        nh::log::warn("Unload scene: no loaded scene named {}", name);
        // Reported as done although nothing was unloaded, so a caller waiting on done() does not
        // wait forever.
        op->progress = 1.f;
        op->isDone = true;
        return op;
    }
    world_->unloadScene(*scene);
    op->progress = 1.f;
    op->isDone = true;
    return op;
}

bool SceneFlow::SetActiveScene(const std::string& name) {
    record(Kind::SetActive, name, Mode::Single);
    if (!builder_) return engineLoader().setActiveScene(name);
    nh::Scene* scene = world_->findScene(name);
    if (!scene) {
        nh::log::warn("Set active scene: no loaded scene named {}", name);
        return false;
    }
    world_->setActiveScene(*scene);
    return true;
}

void SceneFlow::finish(const OperationPtr& op) {
    // Performing an operation twice would create its scene twice, so a finished one is ignored.
    if (!op || op->isDone) return;
    perform(*op);
    std::erase(pending_, op);
}

int SceneFlow::count(Kind kind, const std::string& scene) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) {
        return r.kind == kind && r.scene == scene;
    }));
}

void SceneFlow::onSceneActivation(nh::World&) {
    if (holdAsync) return;
    // The queue is emptied before the loop: a builder that requests another load appends to the
    // fresh pending_, which leaves this iteration intact and puts that load off to a later
    // activation phase.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& op : due) perform(*op);
}

// Single mode replaces every loaded scene but the persistent one.
void SceneFlow::perform(Operation& op) {
    if (op.mode == Mode::Single) {
        for (auto& s : world_->scenes())
            if (!s->isPersistent() && !s->isUnloading()) world_->unloadScene(*s);
    }
    // The builder fills the scene before activateScene runs, so its objects are in place when it
    // goes live.
    nh::Scene& scene = world_->createScene(op.scene, {}, false);
    if (builder_) builder_(*world_, scene);
    world_->activateScene(scene);
    // An additive load leaves the active scene as it was.
    if (op.mode == Mode::Single) world_->setActiveScene(scene);
    op.progress = 1.f;
    op.isDone = true;
}

}  // namespace game
