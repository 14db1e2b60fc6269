/*
 * Keeps the child to resume in current_, so children that failed earlier in a run are retried only
 * in dynamic mode.
 */
#include "engine/bt/Selector.h"

#include "engine/bt/Params.h"

namespace nh::bt {

void Selector::declare(Params& p) { p.add("dynamic", dynamic); }

Status Selector::onUpdate() {
    if (dynamic.get()) {
        for (std::size_t i = 0; i < current_; ++i) {
            Status s = child(i).tick();
            if (s == Status::Failure) continue;
            if (s == Status::Success) return Status::Success;  // the running child is interrupted on the way out
            // Must come before current_ changes, since that index is how the running child is
            // found.
            child(current_).interrupt();
            current_ = i;
            return Status::Running;
        }
    }
    for (; current_ < childCount(); ++current_) {
        Status s = child(current_).tick();
        if (s != Status::Failure) return s;
    }
    return Status::Failure;
}

}  // namespace nh::bt
