#pragma once
// Condition: the player is out in the open (not hiding).
#include "engine/bt/ConditionTask.h"

namespace game {

class CheckStateTarget : public nh::bt::ConditionTask {
protected:
    bool check() override;
};

}  // namespace game
