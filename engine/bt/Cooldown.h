#pragma once
// After its child finishes (either way), reports Failure without ticking the child
// until `seconds` of the tree's game time have passed. The cooldown belongs to the
// node and outlasts restarts of the branch; an interrupted child starts none.
#include "engine/bt/Decorator.h"
#include "engine/bt/Param.h"

#include <limits>

namespace nh::bt {

class Cooldown : public Decorator {
public:
    Param<float> seconds{1.f};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    Status onUpdate() override;

private:
    double readyAt_ = -std::numeric_limits<double>::infinity();
};

}  // namespace nh::bt
