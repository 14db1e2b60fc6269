#pragma once
// The engine context: every loaded scene and object, the clock, the random source,
// delayed calls and the engine systems, and the frame loop that drives them.
//
// Several worlds may exist (tests make a fresh one each); World::current() is the
// one most recently made current (a new world makes itself current), for code
// that has no object at hand, such as static helpers. When it is destroyed, the
// living world made current before it becomes current (none when none is left).
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nh {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();
    static World& require();  // current(), asserting one exists
    void makeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    math::Random& random() { return random_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // ---- Scenes ----
    // A new scene; live at once unless `live` is false (a loader fills it, then activates it).
    Scene& createScene(std::string name, std::string path = {}, bool live = true);
    // Makes a loading scene live: every active object in it is created and enabled.
    void activateScene(Scene& scene);
    // Destroys every object of the scene at the end of the frame and then drops the scene.
    void unloadScene(Scene& scene);
    Scene* activeScene() const { return activeScene_; }
    void setActiveScene(Scene& scene);
    Scene* findScene(const std::string& name) const;
    Scene& persistentScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // ---- Objects ----
    // A new active object at the root of `scene` (default: the active scene) or under `parent`.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Marks the object (and its descendants) or the component; freed at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Keeps the object (a root object, or its root) when scenes are replaced.
    void keepAcrossLoads(SceneObject& object);
    // Moves a root object into another scene.
    void moveToScene(SceneObject& object, Scene& scene);

    // First component of type T among the loaded scenes (scene order, then depth-first).
    template <typename T>
    T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(includeInactive, [&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(includeInactive, [&](SceneObject& o) {
            for (auto& c : o.components())
                if (!c->destroying())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    SceneObject* findObjectByName(const std::string& name, bool includeInactive = false) const;
    SceneObject* findObjectWithTag(const std::string& tag) const;
    // "Scene:Root/Child" or "Root/Child" (searched in every loaded scene).
    SceneObject* findObjectByPath(const std::string& path) const;
    // Visits objects depth-first; stop by returning false.
    void forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& fn) const;
    std::size_t objectCount() const { return objects_.size(); }

    // ---- Systems ----
    // Systems run in their declared order within each phase (EngineSystem::order),
    // whichever was made first. One made while a phase runs takes part in that
    // phase if its place comes after the system running now.
    template <typename T>
    T& system() {
        if (T* found = findSystem<T>()) return *found;
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        addSystem(systemTypeId<T>(), std::move(sys));
        return ref;
    }
    template <typename T>
    T* findSystem() const {
        const std::size_t id = systemTypeId<T>();
        return id < systemIndex_.size() ? static_cast<T*>(systemIndex_[id]) : nullptr;
    }
    // Installs a system built elsewhere (for example a recording backend in tests).
    template <typename T>
    T& installSystem(std::unique_ptr<T> sys) {
        T& ref = *sys;
        addSystem(systemTypeId<T>(), std::move(sys));
        return ref;
    }
    // Systems in their declared order.
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Watches the frame: called before each step of every phase with the phase's
    // name and the system about to run (nullptr for the world's own steps: starts,
    // component handler lists, delayed calls, destruction). For tests and tools.
    using FrameTrace = std::function<void(const char* phase, const EngineSystem* system)>;
    void setFrameTrace(FrameTrace trace) { frameTrace_ = std::move(trace); }

    // ---- Frame loop ----
    // One frame with `realDelta` seconds of real time since the previous frame.
    void step(float realDelta);
    // Simulated clock for headless runs: frames of 1/fps seconds, frame n ending
    // at n × (1/fps) exactly (see SimulatedClock).
    void setSimulatedFrameRate(int fps);
    int simulatedFrameRate() const { return simulatedFps_; }
    void stepFrame();
    void runFrames(std::int64_t frames) { for (std::int64_t i = 0; i < frames; ++i) stepFrame(); }
    // Runs whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);
    // Destroys everything marked for destruction now (normally the end of a frame).
    void flushDestroyed();
    bool inFrame() const { return inFrame_; }

    // Moves the objects watched for changes (SceneObject::watchChanges) whose
    // transform or layer changed since the last take into `out` (cleared first),
    // once each, in the order of their first change.
    void takeChangedObjects(std::vector<SceneObject*>& out);

    // A hook called at the end of every frame after destruction (the scenario runner).
    int addEndOfFrameHook(std::function<void()> fn);
    void removeEndOfFrameHook(int id);

    // How many components the per-frame walks visit: one for each fixed, frame and
    // late handler a live, enabled component overrides. Idle components add nothing.
    std::size_t perFrameHandlerCount() const;

    // ---- Frame ticks ----
    // Calls `fn` once a frame at the start of the routine phase, from the next
    // frame's on, in every frame in which `host` is enabled and its object active.
    // The tick ends for good at the first frame in which the object is destroyed or
    // inactive in the hierarchy, or when `fn` throws (logged); nothing stops it
    // otherwise. Ticks run in the order they were started; a host already gone gets
    // none. Each costs one check of its host and one call per frame.
    void startFrameTick(Component& host, std::function<void()> fn);
    // Ticks started and not yet ended (a tick whose host went ends at its next turn).
    std::size_t frameTickCount() const;

private:
    friend class SceneObject;
    friend class Component;

    void objectBecameActive(SceneObject& obj);
    void runActiveChanges(const std::vector<SceneObject*>& changed);
    void objectBecameInactive(SceneObject& obj);
    void componentAttached(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToTickLists(Component& c);
    void removeFromTickLists(Component& c);
    void runStarts();
    template <typename Fn>
    void runTickList(TickList list, const char* handler, Fn&& fn);
    void compactTickList(int list);
    void runFrameTicks();
    void dropDyingFrameTicks();
    // A small number per system type, the same in every world, given at its first
    // look-up: the index of its entry in systemIndex_. Systems are looked up every
    // frame by many components, and a hashed type name costs more than the call.
    static std::size_t nextSystemTypeId();
    template <typename T>
    static std::size_t systemTypeId() {
        static const std::size_t id = nextSystemTypeId();
        return id;
    }
    void addSystem(std::size_t typeId, std::unique_ptr<EngineSystem> sys);
    template <typename Fn>
    void eachSystem(const char* phase, Fn&& fn);
    void trace(const char* phase, const EngineSystem* system = nullptr) {
        if (frameTrace_) frameTrace_(phase, system);
    }
    void freeObject(SceneObject& obj);
    void visitLive(SceneObject& o, bool includeInactive, const std::function<bool(SceneObject&)>& fn, bool& go) const;

    Time time_;
    math::Random random_;
    // Declared before the objects so that it outlives them: a transform set while
    // the world is torn down may still list its object.
    std::vector<SceneObject*> changedObjects_;
    DelayedCalls delayedCalls_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<Component*> pendingStart_;
    std::vector<Component*> tickLists_[kTickListCount];
    bool tickListDirty_[kTickListCount] = {};

    struct FrameTick {
        Component* host;  // null once the tick has ended
        std::function<void()> fn;
    };
    struct JoiningTick {
        FrameTick tick;
        std::int64_t startFrame;  // first called in a later frame
    };
    std::vector<FrameTick> frameTicks_;      // walked every frame
    std::vector<JoiningTick> joiningTicks_;  // started, in start order; join the walk from their next frame
    bool frameTicksDirty_ = false;         // an ended tick is still on frameTicks_
    bool tickHostDying_ = false;           // a host with a tick was marked for destruction

    std::vector<std::unique_ptr<EngineSystem>> systems_;  // in declared order
    std::vector<EngineSystem*> systemIndex_;  // by systemTypeId; null where none
    std::vector<std::size_t*> systemWalks_;  // the position of each phase walking the systems now
    FrameTrace frameTrace_;

    // Shared, so that a walk holds on to the hook it runs (which may remove itself)
    // without copying its closure.
    std::vector<std::pair<int, std::shared_ptr<const std::function<void()>>>> endOfFrameHooks_;
    int nextHookId_ = 1;

    void frame(double realDelta, const SimulatedClock* simulated);

    int simulatedFps_ = 60;
    SimulatedClock simulatedClock_;
    bool simulatedClockRunning_ = false;
    bool inFrame_ = false;
};

// Shorthand for the current world.
inline World& world() { return World::require(); }

}  // namespace nh
