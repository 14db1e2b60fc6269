/*
 * Takes one clamped step over the ground plane and tells whether the object has arrived.
 */
#include "engine/bt/scene/Steering.h"

#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace nh::bt {

bool steerToward(SceneObject& self, const glm::vec3& destination, float speed, float stoppingDistance, float deltaTime) {
    Transform& t = self.transform();
    glm::vec3 pos = t.position();
    glm::vec3 to = destination - pos;
    to.y = 0.f;
    const float dist = glm::length(to);
    // With a stopping distance of 0 or more this also keeps a zero length out of the division
    // below.
    if (dist <= stoppingDistance) return true;
    const glm::vec3 dir = to / dist;
    // Never overshoot: the last step ends at the stopping distance.
    const float step = std::min(std::max(speed, 0.f) * deltaTime, dist - stoppingDistance);
    // At speed 2 with a step of 0.1 s, 5 m away and stopping at 0.5, this moves min(0.2, 4.5) =
    // 0.2 m.
    if (step > 0.f) t.setPosition(pos + dir * step);
    t.lookAt(t.position() + dir);
    return dist - step <= stoppingDistance + 1e-4f;
}

}  // namespace nh::bt
