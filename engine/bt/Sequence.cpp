/*
 * Steps through the children, with current_ marking where to resume. In dynamic mode the guards
 * before that point are ticked again first, chosen by flags that onStart() works out once and
 * keeps for later runs.
 */
#include "engine/bt/Sequence.h"

#include "engine/bt/ConditionTask.h"
#include "engine/bt/Params.h"

namespace nh::bt {

namespace {
// A childless node that is not a condition gives false, so one action anywhere below a branch
// disqualifies it as a guard.
bool onlyConditions(const Task& t) {
    if (dynamic_cast<const ConditionTask*>(&t)) return true;
    if (t.childCount() == 0) return false;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (!onlyConditions(t.child(i))) return false;
    return true;
}
}  // namespace

void Sequence::declare(Params& p) { p.add("dynamic", dynamic); }

void Sequence::onStart() {
    current_ = 0;
    if (guard_.size() != childCount()) {  // the children are fixed once the tree is built
        guard_.resize(childCount());
        for (std::size_t i = 0; i < childCount(); ++i) guard_[i] = onlyConditions(child(i));
    }
}

Status Sequence::onUpdate() {
    if (dynamic.get()) {
        for (std::size_t i = 0; i < current_; ++i) {
            if (!guard_[i]) continue;
            Status s = child(i).tick();
            if (s == Status::Success) continue;
            if (s == Status::Failure) return Status::Failure;  // the running child is interrupted on the way out
            // A branch of conditions can still report Running, for example under Repeat; it then
            // becomes the place to resume.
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
