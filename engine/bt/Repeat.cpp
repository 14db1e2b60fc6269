#include "engine/bt/Repeat.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"

namespace nh::bt {

void Repeat::declare(Params& p) { p.add("count", count); }

void Repeat::validate(Validation& v) const {
    if (!count.isBound() && count.get() < -1) v.error("count", "must be -1 (forever), 0 or more");
}

void Repeat::onStart() {
    limit_ = count.get() < 0 ? -1 : count.get();  // a bound count below zero also means forever
    done_ = 0;
}

Status Repeat::onUpdate() {
    if (limit_ == 0) return Status::Success;
    Status s = child(0).tick();
    if (s == Status::Running) return Status::Running;
    ++done_;
    if (limit_ > 0 && done_ >= limit_) return s;
    return Status::Running;  // the next run starts next tick
}

}  // namespace nh::bt
