#pragma once
// Straight-line movement of an object over the ground plane, used by MoveTo and
// Patrol until the navigation agent takes over: the object slides toward the
// destination at `speed` metres per second of game time, keeps its own height and
// turns to face the way it goes.
#include <glm/vec3.hpp>

namespace nh {
class SceneObject;
}

namespace nh::bt {

// Horizontal distance (x and z) between two points.
float groundDistance(const glm::vec3& a, const glm::vec3& b);

// Moves `self` for one step; true once it is within `stoppingDistance` (horizontally).
bool steerToward(SceneObject& self, const glm::vec3& destination, float speed, float stoppingDistance, float deltaTime);

}  // namespace nh::bt
