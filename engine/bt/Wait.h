#pragma once
// Runs for `seconds` of game time (time scale 0 holds it), then succeeds. The tick
// on which it starts counts as time 0.
#include "engine/bt/ActionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class Wait : public ActionTask {
public:
    Param<float> seconds{1.f};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    void onStart() override { startedAt_ = time(); }
    Status onUpdate() override;

private:
    double startedAt_ = 0.0;
};

}  // namespace nh::bt
