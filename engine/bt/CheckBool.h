#pragma once
// Succeeds when `value` (usually bound: "$caught") is true, fails when it is false.
#include "engine/bt/ConditionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class CheckBool : public ConditionTask {
public:
    Param<bool> value;

    void declare(Params& p) override;

protected:
    bool check() override { return value.get(); }
};

}  // namespace nh::bt
