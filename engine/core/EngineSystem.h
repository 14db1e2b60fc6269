#pragma once
// An engine-wide service that lives as long as its World and takes part in the
// frame at fixed phases (see docs/engine.md for the order). Facilities such as
// physics, routines, tweens and sound are systems; a World creates each on first
// use through World::system<T>().

namespace nh {

class World;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void onSceneActivation(World&) {}       // finish pending scene loads
    virtual void onInput(World&) {}                 // poll input
    virtual void onFixedUpdate(World&) {}           // one fixed step, before the components' fixed handlers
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
