#pragma once
// A leaf that answers a question afresh every time the tree evaluates it: check()
// true reports Success, false reports Failure; a condition never runs on.
#include "engine/bt/Task.h"

namespace nh::bt {

class ConditionTask : public Task {
protected:
    virtual bool check() = 0;
    Status onUpdate() final { return check() ? Status::Success : Status::Failure; }
};

}  // namespace nh::bt
