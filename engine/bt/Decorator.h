#pragma once
// A node with exactly one child whose result it changes or repeats.
#include "engine/bt/Task.h"

namespace nh::bt {

class Decorator : public Task {};

}  // namespace nh::bt
