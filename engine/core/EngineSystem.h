#pragma once
// An engine-wide service that lives as long as its World and takes part in the
// frame at fixed phases (see docs/engine.md for the order). Facilities such as
// physics, routines, tweens and sound are systems; a World creates each on first
// use through World::system<T>(). Within a phase, systems run in their declared
// order (order(), SystemOrder.h), not in the order they were made.
#include "engine/core/SystemOrder.h"

namespace nh {

class World;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Its place in every phase; fixed for the system's life.
    virtual SystemOrder order() const { return SystemOrder::Game; }

    virtual void onSceneActivation(World&) {}       // finish pending scene loads
    virtual void onInput(World&) {}                 // poll input
    virtual void onFixedStep(World&, float dt) {}   // one fixed step, after the components' fixed handlers (physics, triggers)
    virtual void onRoutines(World&) {}
    virtual void onTweens(World&) {}
    virtual void onJobs(World&) {}
    virtual void onBehaviourTrees(World&) {}
    virtual void onRender(World&) {}
    virtual void onEndOfFrame(World&) {}            // before destruction is flushed
    virtual void onSceneUnloading(World&, Scene&) {}
};

}  // namespace nh
