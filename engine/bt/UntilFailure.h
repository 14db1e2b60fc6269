#pragma once
// Runs its child again and again (one run per tick at most) until it fails, then
// reports Success: the loop ended the way it was meant to.
#include "engine/bt/Decorator.h"

namespace nh::bt {

class UntilFailure : public Decorator {
protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
