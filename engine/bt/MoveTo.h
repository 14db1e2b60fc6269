#pragma once
// Moves the tree's object to `target` (an object, followed as it moves) or to
// `point`, at `speed` metres per second, and succeeds once within
// `stoppingDistance` on the ground plane. Fails when the target object is gone or
// the tree has no object. The movement is a straight line over the ground (see
// Steering.h) until the navigation agent exists.
#include "engine/bt/ActionTask.h"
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
};

}  // namespace nh::bt
