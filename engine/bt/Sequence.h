#pragma once
// Runs its children in order while they succeed: Failure at the first child that
// fails, Success when all have succeeded, Running while a child runs (it resumes
// there next tick). A dynamic sequence re-evaluates, every tick, the guards that
// come before its running child (conditions, and branches made only of
// conditions) and gives up, interrupting the running child, as soon as one fails;
// actions that have already succeeded are not run again.
#include "engine/bt/Composite.h"
#include "engine/bt/Param.h"

#include <vector>

namespace nh::bt {

class Sequence : public Composite {
public:
    Param<bool> dynamic{false};

    void declare(Params& p) override;

protected:
    void onStart() override;
    Status onUpdate() override;

private:
    std::size_t current_ = 0;
    std::vector<bool> guard_;  // per child: only conditions below it
};

}  // namespace nh::bt
