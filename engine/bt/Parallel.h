#pragma once
// Ticks every child that has not finished yet, each tick. `success` and `failure`
// ("one" or "all") say how many children must succeed or fail to end it; failure
// is checked first. When every child has finished without meeting the success
// policy it fails. Children still running when it ends are interrupted.
#include "engine/bt/Composite.h"
#include "engine/bt/Param.h"

#include <vector>

namespace nh::bt {

class Parallel : public Composite {
public:
    Param<std::string> success{"all"};
    Param<std::string> failure{"one"};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    void onStart() override;
    Status onUpdate() override;

private:
    std::vector<Status> results_;
    bool successNeedsAll_ = true;
    bool failureNeedsAll_ = false;
};

}  // namespace nh::bt
