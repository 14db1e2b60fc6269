#pragma once
// Succeeds when the tree's object sees `target`: the target is on one of `layers`,
// its aim point (`targetHeight` above its origin) is within `distance` of the
// eyes (`eyeHeight` above the object's origin) and inside the view cone of
// `angle` degrees (the whole cone) around the object's forward direction, and a
// ray from the eyes to the aim point meets the target (or one of its children)
// before anything else. Colliders on `layers` or `obstacles` block the ray;
// trigger volumes never do. An empty `layers` or `obstacles` means every layer.
#include "engine/bt/ConditionTask.h"
#include "engine/bt/Param.h"

#include <vector>

namespace nh::bt {

class CanSeeObject : public ConditionTask {
public:
    Param<ObjectRef> target;
    Param<float> angle{90.f};
    Param<float> distance{10.f};
    std::vector<Param<int>> layers;
    std::vector<Param<int>> obstacles;
    Param<float> eyeHeight{1.6f};
    Param<float> targetHeight{1.f};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    bool check() override;
};

}  // namespace nh::bt
