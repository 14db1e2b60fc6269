/*
 * Works out the destination anew on each tick and hands it to the Mover, whose result becomes the
 * task's status. The Mover keeps the path request between ticks, and onEnd releases it however the
 * task ends.
 */
#include "engine/bt/scene/MoveTo.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/SceneObject.h"

namespace nh::bt {

void MoveTo::declare(Params& p) {
    p.add("target", target).add("point", point).add("speed", speed).add("stoppingDistance", stoppingDistance);
}

void MoveTo::validate(Validation& v) const {
    // Equal flags mean that both or neither is given; the task needs exactly one.
    if (target.isSet() == point.isSet()) v.error("", "MoveTo needs either 'target' or 'point'");
    if (!speed.isBound() && speed.get() < 0.f) v.error("speed", "must be 0 or more");
    if (!stoppingDistance.isBound() && stoppingDistance.get() < 0.f) v.error("stoppingDistance", "must be 0 or more");
}

Status MoveTo::onUpdate() {
    SceneObject* self = agent();
    if (!self) return Status::Failure;
    glm::vec3 destination = point.get();
    if (target.isSet()) {
        SceneObject* t = target.get().get();
        // Losing the target on the way fails the task; it does not go on to the last known
        // position.
        if (!t || t->destroying()) return Status::Failure;
        destination = t->transform().position();
    }
    // Speed and stopping distance are read on each tick too, so a bound variable can change them
    // in mid-move.
    switch (mover_.step(*self, destination, speed.get(), stoppingDistance.get(), deltaTime())) {
        case Mover::Result::Arrived: return Status::Success;
        case Mover::Result::Unreachable: return Status::Failure;
        case Mover::Result::Moving: break;
    }
    return Status::Running;
}

}  // namespace nh::bt
