/*
 * Swaps the child's finished results; Running passes through, so the child can continue next tick.
 */
#include "engine/bt/Inverter.h"

namespace nh::bt {

Status Inverter::onUpdate() {
    switch (child(0).tick()) {
        case Status::Success: return Status::Failure;
        case Status::Failure: return Status::Success;
        case Status::Running: break;
    }
    return Status::Running;
}

}  // namespace nh::bt
