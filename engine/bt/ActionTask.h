#pragma once
// A leaf that does something: onStart, then onUpdate each tick until it reports
// Success or Failure (the default update reports Success at once), then onEnd.
#include "engine/bt/Task.h"

namespace nh::bt {

class ActionTask : public Task {};

}  // namespace nh::bt
