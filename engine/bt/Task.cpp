#include "engine/bt/Task.h"

namespace nh::bt {

Status Task::tick() {
    try {
        if (!running_) {
            running_ = true;
            onStart();
        }
        Status s = onUpdate();
        if (s != Status::Running) finish(s, false);
        return s;
    } catch (...) {
        // The innermost task names itself; TreeInstance reports it and stops the tree.
        if (ctx_ && ctx_->failedTask.empty()) ctx_->failedTask = label();
        throw;
    }
}

void Task::interrupt() {
    if (running_) finish(Status::Failure, true);
}

void Task::finish(Status result, bool interrupted) {
    // Children end before their parent, so a parent's onEnd sees them all stopped.
    for (auto& c : children_) c->interrupt();
    running_ = false;
    onEnd(result, interrupted);
}

std::string Task::label() const { return name_.empty() ? type_ : name_ + " (" + type_ + ")"; }

}  // namespace nh::bt
