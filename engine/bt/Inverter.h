#pragma once
// Reports Failure for its child's Success and Success for its Failure.
#include "engine/bt/Decorator.h"

namespace nh::bt {

class Inverter : public Decorator {
protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
