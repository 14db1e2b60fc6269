/*
 * Gates the child behind a ready time that is rewritten only when the child finishes.
 */
#include "engine/bt/Cooldown.h"

#include "engine/bt/Params.h"
#include "engine/bt/TreeTime.h"
#include "engine/bt/Validation.h"

namespace nh::bt {

void Cooldown::declare(Params& p) { p.require("seconds", seconds); }

void Cooldown::validate(Validation& v) const {
    if (!seconds.isBound() && seconds.get() < 0.f) v.error("seconds", "must be 0 or more");
}

Status Cooldown::onUpdate() {
    if (time() + kTimeEpsilon < readyAt_) return Status::Failure;
    Status s = child(0).tick();
    // A child finishing at 10 with 3 seconds set is ready again at 13.
    if (s != Status::Running) readyAt_ = time() + seconds.get();
    return s;
}

}  // namespace nh::bt
