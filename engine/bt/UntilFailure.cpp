/*
 * Maps the child's Failure to Success and every other status to Running.
 */
#include "engine/bt/UntilFailure.h"

namespace nh::bt {

Status UntilFailure::onUpdate() {
    return child(0).tick() == Status::Failure ? Status::Success : Status::Running;
}

}  // namespace nh::bt
