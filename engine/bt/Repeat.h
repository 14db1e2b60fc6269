#pragma once
// Runs its child `count` times whatever the child reports, then reports the last
// run's result; count -1 (the default) repeats forever, 0 succeeds at once. A new
// run starts on the tick after the previous one ended, so a loop of instant
// children never spins within one frame.
#include "engine/bt/Decorator.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class Repeat : public Decorator {
public:
    Param<int> count{-1};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    void onStart() override;
    Status onUpdate() override;

private:
    int limit_ = -1;
    int done_ = 0;
};

}  // namespace nh::bt
