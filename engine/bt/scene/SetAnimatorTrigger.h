#pragma once
// Sets the named `trigger` on the Animator of `target` (default: the tree's own
// object), looked for on the object and then its children, and succeeds; fails
// when there is no animator.
#include "engine/bt/ActionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class SetAnimatorTrigger : public ActionTask {
public:
    Param<std::string> trigger;
    Param<ObjectRef> target;

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
