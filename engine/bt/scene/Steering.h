#pragma once
// Straight-line movement of an object over the ground plane, used by MoveTo and
// Patrol until the navigation agent takes over: the object slides toward the
// destination at `speed` metres per second of game time, keeps its own height and
// turns to face the way it goes.
#include "engine/math/Vectors.h"

#include <glm/vec3.hpp>

namespace nh {
class SceneObject;
}

namespace nh::bt {

using math::groundDistance;

// Moves `self` for one step; true once it is within `stoppingDistance` (horizontally).
bool steerToward(SceneObject& self, const glm::vec3& destination, float speed, float stoppingDistance, float deltaTime);

}  // namespace nh::bt
