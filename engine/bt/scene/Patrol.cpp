/*
 * Drives one Mover through the waypoint list, with `index_` naming the current goal. A tick first
 * finishes a pause, then skips waypoints that are gone, then moves one step. Each way of leaving a
 * waypoint goes through advance(), whose wrap round the list ends a patrol that does not loop.
 */
#include "engine/bt/scene/Patrol.h"

#include "engine/bt/Params.h"
#include "engine/bt/TreeTime.h"
#include "engine/bt/Validation.h"
#include "engine/core/SceneObject.h"

namespace nh::bt {

void Patrol::declare(Params& p) {
    p.require("waypoints", waypoints)
        .add("speed", speed)
        .add("stoppingDistance", stoppingDistance)
        .add("pause", pause)
        .add("loop", loop);
}

void Patrol::validate(Validation& v) const {
    if (waypoints.empty()) v.error("waypoints", "needs at least one waypoint");
    if (!speed.isBound() && speed.get() < 0.f) v.error("speed", "must be 0 or more");
    if (!stoppingDistance.isBound() && stoppingDistance.get() < 0.f) v.error("stoppingDistance", "must be 0 or more");
    if (!pause.isBound() && pause.get() < 0.f) v.error("pause", "must be 0 or more");
}

// `index_` is kept on purpose and only brought back into range. A patrol interrupted during a
// pause returns to the waypoint it was pausing at, because the index moves on only when the pause
// is over.
void Patrol::onStart() {
    if (index_ >= waypoints.size()) index_ = 0;
    pausing_ = false;
    unreachable_ = 0;
}

// Releases without halting, as the next step sends the agent elsewhere anyway. With three
// waypoints the index goes 0, 1, 2 and then back to 0, and only that last move returns true.
bool Patrol::advance() {
    mover_.release(false);
    if (++index_ < waypoints.size()) return false;
    index_ = 0;
    return true;
}

Status Patrol::onUpdate() {
    SceneObject* self = agent();
    if (!self || waypoints.empty()) return Status::Failure;
    if (pausing_) {
        if (time() + kTimeEpsilon < pauseEnds_) return Status::Running;
        pausing_ = false;
        if (advance() && !loop.get()) return Status::Success;
    }
    // Skip waypoints that are gone, at most once round the list.
    SceneObject* wp = nullptr;
    for (std::size_t tries = 0; tries < waypoints.size(); ++tries) {
        wp = waypoints[index_].get().get();
        if (wp && !wp->destroying()) break;
        wp = nullptr;
        if (advance() && !loop.get()) return Status::Success;
    }
    if (!wp) return Status::Failure;
    switch (mover_.step(*self, wp->transform().position(), speed.get(), stoppingDistance.get(), deltaTime())) {
        case Mover::Result::Moving: return Status::Running;
        case Mover::Result::Unreachable:
            // Skip it; a patrol with every waypoint out of reach fails.
            if (++unreachable_ >= waypoints.size()) return Status::Failure;
            // Without `loop`, skipping an unreachable last waypoint also ends the patrol with
            // Success.
            if (advance() && !loop.get()) return Status::Success;
            return Status::Running;
        // Arriving clears the count, so only an unbroken run of unreachable waypoints as long as
        // the list makes the patrol fail.
        case Mover::Result::Arrived: unreachable_ = 0; break;
    }
    // The pause is also held at the last waypoint, so a patrol without `loop` succeeds only after
    // it.
    if (pause.get() > 0.f) {
        pausing_ = true;
        pauseEnds_ = time() + pause.get();
        return Status::Running;
    }
    if (advance() && !loop.get()) return Status::Success;
    return Status::Running;
}

}  // namespace nh::bt
