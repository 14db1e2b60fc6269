#include "engine/bt/Sequence.h"

#include "engine/bt/Params.h"

namespace nh::bt {

void Sequence::declare(Params& p) { p.add("dynamic", dynamic); }

Status Sequence::onUpdate() {
    if (dynamic.get()) {
        for (std::size_t i = 0; i < current_; ++i) {
            Status s = child(i).tick();
            if (s == Status::Success) continue;
            if (s == Status::Failure) return Status::Failure;  // the running child is interrupted on the way out
            child(current_).interrupt();
            current_ = i;
            return Status::Running;
        }
    }
    for (; current_ < childCount(); ++current_) {
        Status s = child(current_).tick();
        if (s != Status::Success) return s;
    }
    return Status::Success;
}

}  // namespace nh::bt
