#pragma once
// Tries its children in order until one does not fail: Success at the first child
// that succeeds, Failure when all have failed, Running while a child runs. A
// dynamic selector re-evaluates the higher-priority children every tick and
// switches to one (interrupting the running child) as soon as it does not fail.
#include "engine/bt/Composite.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class Selector : public Composite {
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
