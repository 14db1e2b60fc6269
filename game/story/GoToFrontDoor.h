#pragma once
// Action: the catch. Its start calls OnDie of the target's PlayerDie (one life);
// its update is the default, which succeeds at once.
#include "engine/bt/ActionTask.h"
#include "engine/bt/Param.h"

namespace game {

class GoToFrontDoor : public nh::bt::ActionTask {
public:
    nh::bt::Param<nh::bt::ObjectRef> target;
    void declare(nh::bt::Params& p) override;

protected:
    void onStart() override;
};

}  // namespace game
