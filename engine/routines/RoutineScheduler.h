#pragma once
// Steps routines once per frame in the frame's routine phase.
//
// Three ways to run a routine:
//  - start(host, r): bound to a component. The first step is taken at once; the
//    routine ends when the host is destroyed or its object becomes inactive
//    (checked before each step). Disabling the component alone does not stop it.
//  - startShared(r): on the shared runner, which belongs to no scene object and
//    outlives every scene. The first step is taken at the runner's next pass
//    (this frame's routine phase if that has not run yet). An optional guard ends
//    the routine once the guard is destroyed, so a routine that uses its
//    component never touches a freed one.
//  - bindToObject(obj, r): wraps a routine so that it ends, before any step, once
//    the object is destroyed or inactive in the hierarchy; hand the result to
//    start() or startShared().
// A shared routine started during the routine phase takes its first step in that
// same pass, so a chain of routines each starting the next loses no frame; a bound
// routine started then takes its immediate first step and its next in a later frame.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/routines/Enumerator.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nh {

class Component;
class SceneObject;
class World;

// Identifies a running routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler : public EngineSystem {
public:
    explicit RoutineScheduler(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::RoutineScheduler; }

    RoutineHandle start(Component& host, std::unique_ptr<Enumerator> routine);
    RoutineHandle start(Component& host, Routine routine) { return start(host, std::move(routine).release()); }
    RoutineHandle startShared(std::unique_ptr<Enumerator> routine, const Trackable* guard = nullptr);
    RoutineHandle startShared(Routine routine, const Trackable* guard = nullptr) {
        return startShared(std::move(routine).release(), guard);
    }

    void stop(RoutineHandle handle);
    void stopAll(const Component& host);
    bool isRunning(RoutineHandle handle) const;
    std::size_t count() const;

    void onFixedStep(World& world, float dt) override;
    void onRoutines(World& world) override;
    void onEndOfFrame(World& world) override;

private:
    struct Entry {
        std::uint64_t id;
        std::unique_ptr<Enumerator> routine;
        Ref<Component> host;          // set for component-bound routines
        const Component* hostKey = nullptr;
        std::shared_ptr<LifeToken> guard;  // optional for shared routines
        bool bound = false;
        bool started = false;
        bool finished = false;
        Wait wait{};
        double resumeAt = 0.0;
    };

    RoutineHandle add(Entry e, bool stepNow);
    bool hostGone(const Entry& e) const;
    void stepEntry(Entry& e);
    void scheduleWait(Entry& e);
    void runPhase(Wait::Kind phase);

    World* world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    // Routines waiting for a fixed step / the end of the frame, at most (exact after
    // each routine pass): a phase with none skips its walk.
    std::size_t fixedWaiters_ = 0;
    std::size_t endWaiters_ = 0;
};

// Wraps a routine so that it ends once `object` is destroyed or inactive.
std::unique_ptr<Enumerator> bindToObject(SceneObject& object, std::unique_ptr<Enumerator> inner);

// Shorthands on the current world.
RoutineHandle startRoutine(Component& host, Routine routine);
RoutineHandle startShared(Routine routine, const Trackable* guard = nullptr);

}  // namespace nh
