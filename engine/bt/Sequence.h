#pragma once
// Runs its children in order while they succeed: Failure at the first child that
// fails, Success when all have succeeded, Running while a child runs (it resumes
// there next tick). A dynamic sequence re-evaluates the children before the
// running one every tick and gives up (interrupting it) as soon as one fails.
#include "engine/bt/Composite.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class Sequence : public Composite {
public:
    Param<bool> dynamic{false};

    void declare(Params& p) override;

protected:
    void onStart() override { current_ = 0; }
    Status onUpdate() override;

private:
    std::size_t current_ = 0;
};

}  // namespace nh::bt
