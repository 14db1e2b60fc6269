#pragma once
// Succeeds when `target` (an object) or `point` is within `distance` metres of the
// tree's object, else fails. `horizontal` measures over the ground plane only.
#include "engine/bt/ConditionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class WithinDistance : public ConditionTask {
public:
    Param<ObjectRef> target;
    Param<glm::vec3> point;
    Param<float> distance{1.f};
    Param<bool> horizontal{false};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    bool check() override;
};

}  // namespace nh::bt
