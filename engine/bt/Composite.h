#pragma once
// A node with one or more children (Sequence, Selector, Parallel).
#include "engine/bt/Task.h"

namespace nh::bt {

class Composite : public Task {};

}  // namespace nh::bt
