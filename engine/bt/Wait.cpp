/*
 * Measures the tree time passed since onStart stamped it, and ends once that reaches `seconds`.
 */
#include "engine/bt/Wait.h"

#include "engine/bt/Params.h"
#include "engine/bt/TreeTime.h"
#include "engine/bt/Validation.h"

namespace nh::bt {

void Wait::declare(Params& p) { p.require("seconds", seconds); }

void Wait::validate(Validation& v) const {
    // Only a literal can be judged here. A bound value that turns out negative ends the wait on
    // its first tick.
    if (!seconds.isBound() && seconds.get() < 0.f) v.error("seconds", "must be 0 or more");
}

Status Wait::onUpdate() {
    return time() - startedAt_ + kTimeEpsilon >= seconds.get() ? Status::Success : Status::Running;
}

}  // namespace nh::bt
