#pragma once
// Condition: the target stands at about the clown's height (a difference of at
// most 1.0 in world y, above or below).
#include "engine/bt/ConditionTask.h"
#include "engine/bt/Param.h"

namespace game {

class CheckHeightTarget : public nh::bt::ConditionTask {
public:
    static constexpr float kMaxDifference = 1.f;
    nh::bt::Param<nh::bt::ObjectRef> targetObject;
    void declare(nh::bt::Params& p) override;

protected:
    bool check() override;
};

}  // namespace game
