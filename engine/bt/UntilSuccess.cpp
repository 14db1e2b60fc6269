/*
 * Reports the child's Success as its own and turns every other status, Failure included, into
 * Running.
 */
#include "engine/bt/UntilSuccess.h"

namespace nh::bt {

Status UntilSuccess::onUpdate() {
    return child(0).tick() == Status::Success ? Status::Success : Status::Running;
}

}  // namespace nh::bt
