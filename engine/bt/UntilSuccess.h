#pragma once
// Runs its child again and again (one run per tick at most) until it succeeds,
// then reports Success.
#include "engine/bt/Decorator.h"

namespace nh::bt {

class UntilSuccess : public Decorator {
protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
