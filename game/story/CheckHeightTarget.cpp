#include "game/story/CheckHeightTarget.h"

#include "engine/bt/Params.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {

void CheckHeightTarget::declare(nh::bt::Params& p) { p.require("targetObject", targetObject); }

bool CheckHeightTarget::check() {
    nh::SceneObject* target = targetObject.get().get();
    nh::SceneObject* self = agent();
    // An unbound or vanished target cannot be at the clown's height.
    if (!target || !self) return false;
    float dy = target->transform().position().y - self->transform().position().y;
    return std::abs(dy) <= kMaxDifference;
}

}  // namespace game
