#pragma once
// Moves the tree's object to `target` (an object, followed as it moves) or to
// `point`, at `speed` metres per second, and succeeds once within
// `stoppingDistance`. Fails when the target object is gone, when there is no way
// there, or when the tree has no object. Moves through the object's NavMeshAgent
// when it has one, else in a straight line (see Mover.h); an interrupted MoveTo
// stops the agent.
#include "engine/bt/ActionTask.h"
#include "engine/bt/scene/Mover.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class MoveTo : public ActionTask {
public:
    Param<ObjectRef> target;
    Param<glm::vec3> point;
    Param<float> speed{2.f};
    Param<float> stoppingDistance{0.5f};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    Status onUpdate() override;
    void onEnd(Status result, bool interrupted) override { mover_.release(interrupted); }

private:
    Mover mover_;
};

}  // namespace nh::bt
