/*
 * Runs routines as entries that are stepped in three phases: fixed step, routine pass and end of
 * frame. The add method stores an entry, stepEntry advances it and scheduleWait records its next
 * deadline, which runPhase tests against the clock or the phase. Stopping, ending or losing a host
 * only marks an entry finished; the outermost runPhase erases it, so routines can start and stop
 * others in the middle of a pass.
 */
#include "engine/routines/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

namespace nh {

namespace {

class ObjectBound final : public Enumerator {
public:
    ObjectBound(SceneObject& o, std::unique_ptr<Enumerator> inner) : object_(&o), inner_(std::move(inner)) {}
    // The object is checked only when a step is due, so one switched off and on again during a
    // wait does not end the routine here, unlike the host check that runPhase makes on every walk.
    bool moveNext() override {
        SceneObject* o = object_.get();
        if (!o || o->destroying() || !o->activeInHierarchy()) return false;
        if (!inner_->moveNext()) return false;
        current_ = inner_->current();
        return true;
    }
    Wait current() const override { return current_; }

private:
    Ref<SceneObject> object_;
    std::unique_ptr<Enumerator> inner_;
    Wait current_{};
};

}  // namespace

std::unique_ptr<Enumerator> bindToObject(SceneObject& object, std::unique_ptr<Enumerator> inner) {
    return std::make_unique<ObjectBound>(object, std::move(inner));
}

RoutineHandle RoutineScheduler::start(Component& host, std::unique_ptr<Enumerator> routine) {
    Entry e;
    e.routine = std::move(routine);
    e.host = Ref<Component>(&host);
    // Compared by address in stopAll and not dereferenced, so it may outlast the component.
    e.hostKey = &host;
    e.bound = true;
    return add(std::move(e), true);
}

RoutineHandle RoutineScheduler::startShared(std::unique_ptr<Enumerator> routine, const Trackable* guard) {
    Entry e;
    e.routine = std::move(routine);
    // Holding the token lets hostGone notice the guard's end without touching the guard.
    if (guard) e.guard = guard->lifeToken();
    return add(std::move(e), false);
}

RoutineHandle RoutineScheduler::add(Entry e, bool stepNow) {
    // A null routine gives a handle with id 0, which tests false.
    if (!e.routine) return {};
    e.id = nextId_++;
    const RoutineHandle h{e.id};
    // Each entry has its own heap allocation, so ref stays valid when the step below starts more
    // routines and the vector grows.
    entries_.push_back(std::make_unique<Entry>(std::move(e)));
    Entry& ref = *entries_.back();
    if (stepNow) {
        if (hostGone(ref)) {
            ref.finished = true;
        } else {
            stepEntry(ref);
        }
    } else {
        ref.wait = Wait::frame();
        ref.resumeAt = -1.0;  // due at the next pass
    }
    return h;
}

bool RoutineScheduler::hostGone(const Entry& e) const {
    if (e.bound) {
        Component* c = e.host.get();
        return !c || c->destroying() || !c->object().activeInHierarchy();
    }
    return e.guard && !e.guard->alive;
}

void RoutineScheduler::stepEntry(Entry& e) {
    // Set before the step, so runPhase can tell a bound routine started during its pass from a
    // shared one still owed its first step.
    e.started = true;
    bool more = false;
    try {
        // A throw leaves more false, so a failing routine ends like one that ran out.
        more = e.routine->moveNext();
    } catch (const std::exception& ex) {
        log::error("Routine failed: {}", ex.what());
    } catch (...) {
        log::error("Routine failed");
    }
    if (!more) {
        e.finished = true;
        return;
    }
    e.wait = e.routine->current();
    scheduleWait(e);
}

void RoutineScheduler::scheduleWait(Entry& e) {
    // Raised at once, so a phase later in the same frame is not skipped; the next routine pass
    // brings the exact numbers.
    if (e.wait.kind == Wait::Kind::FixedStep) ++fixedWaiters_;
    if (e.wait.kind == Wait::Kind::EndOfFrame) ++endWaiters_;
    const Time& t = world_->time();
    switch (e.wait.kind) {
        // Deadlines are absolute and count from this step: 0.5 s begun at 10.0 is due at 10.5, and
        // if it is met at 10.52, the next 0.5 s runs to 11.02.
        case Wait::Kind::GameSeconds: e.resumeAt = t.time() + e.wait.seconds; break;
        case Wait::Kind::RealSeconds: e.resumeAt = t.unscaledTime() + e.wait.seconds; break;
        case Wait::Kind::NextFrame: e.resumeAt = static_cast<double>(t.frameCount()); break;  // after this frame
        default: e.resumeAt = static_cast<double>(t.frameCount()); break;
    }
}

void RoutineScheduler::runPhase(Wait::Kind phase) {
    ++depth_;
    const Time& t = world_->time();
    // A shared routine started during the routine pass (by a running routine, say)
    // takes its first step in the same pass; everything else met in this pass was
    // there before it began.
    // The routine pass walks everything and counts, on the way, the routines that
    // wait for a fixed step or the end of the frame; those phases skip their walk
    // while none does (starting such a wait counts it at once).
    const bool tally = phase == Wait::Kind::NextFrame;
    std::size_t fixed = 0, end = 0;
    auto count = [&](const Entry& e) {
        fixed += e.wait.kind == Wait::Kind::FixedStep;
        end += e.wait.kind == Wait::Kind::EndOfFrame;
    };
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        // Entries from n on joined during this pass. Those already stepped are passed over, but
        // their waits still go into the tally.
        if (i >= n && (phase != Wait::Kind::NextFrame || e.started)) {
            if (tally) count(e);
            continue;
        }
        if (hostGone(e)) {
            e.finished = true;
            continue;
        }
        bool due = false;
        switch (e.wait.kind) {
            case Wait::Kind::NextFrame:
                // A negative resumeAt marks a first step that is due at once; otherwise a wait
                // begun in frame 7 is due from frame 8.
                due = phase == Wait::Kind::NextFrame && (e.resumeAt < 0 || static_cast<double>(t.frameCount()) > e.resumeAt);
                break;
            case Wait::Kind::GameSeconds:
                due = phase == Wait::Kind::NextFrame && t.time() + 1e-9 >= e.resumeAt;
                break;
            case Wait::Kind::RealSeconds:
                due = phase == Wait::Kind::NextFrame && t.unscaledTime() + 1e-9 >= e.resumeAt;
                break;
            case Wait::Kind::EndOfFrame: due = phase == Wait::Kind::EndOfFrame; break;
            // One walk visits an entry once, so a routine that yields another fixed-step wait here
            // resumes in a later fixed step.
            case Wait::Kind::FixedStep: due = phase == Wait::Kind::FixedStep; break;
        }
        if (due) stepEntry(e);
        // Counted after the step, so the tally sees the wait just yielded.
        if (tally && !e.finished) count(e);
    }
    if (tally && depth_ == 1) {
        fixedWaiters_ = fixed;
        endWaiters_ = end;
    }
    --depth_;
    // A nested pass must not erase, as that would shift entries under the loop still walking them.
    if (depth_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& p) { return p->finished; }),
                       entries_.end());
    }
}

void RoutineScheduler::onFixedStep(World&, float) {
    if (fixedWaiters_ > 0) runPhase(Wait::Kind::FixedStep);
}
void RoutineScheduler::onRoutines(World&) { runPhase(Wait::Kind::NextFrame); }
void RoutineScheduler::onEndOfFrame(World&) {
    if (endWaiters_ > 0) runPhase(Wait::Kind::EndOfFrame);
}

void RoutineScheduler::stop(RoutineHandle h) {
    // Marking rather than erasing lets a routine stop itself; it still runs on to its next yield.
    for (auto& e : entries_)
        if (e->id == h.id) e->finished = true;
}

void RoutineScheduler::stopAll(const Component& host) {
    for (auto& e : entries_)
        if (e->bound && e->hostKey == &host) e->finished = true;
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
    // The host is tested as well, because an entry whose host has gone stays unmarked until a pass
    // meets it.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e->id == h.id && !e->finished && !hostGone(*e); });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [this](auto& e) { return !e->finished && !hostGone(*e); }));
}

RoutineHandle startRoutine(Component& host, Routine routine) {
    // Uses the host's own world, whereas startShared takes the current one.
    return host.world().system<RoutineScheduler>().start(host, std::move(routine));
}

RoutineHandle startShared(Routine routine, const Trackable* guard) {
    return world().system<RoutineScheduler>().startShared(std::move(routine), guard);
}

}  // namespace nh
