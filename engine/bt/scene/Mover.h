#pragma once
// How MoveTo and Patrol move the tree's object: through its NavMeshAgent when it
// has an enabled one (the agent plans around obstacles, follows the floor and
// turns at its own angular speed), else in a straight line over the ground plane
// (see Steering.h). One Mover belongs to one task.
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace nh {
class NavMeshAgent;
class SceneObject;
}  // namespace nh

namespace nh::bt {

class Mover {
public:
    enum class Result { Moving, Arrived, Unreachable };

    // One frame toward `destination`. With an agent, the path is planned again when
    // the destination has moved by more than kRepathDistance.
    Result step(SceneObject& self, const glm::vec3& destination, float speed, float stoppingDistance, float deltaTime);
    // Forgets the destination; with `halt`, the agent also drops its path when it
    // still heads where this mover sent it (a successor's request is left alone).
    void release(bool halt);

    static constexpr float kRepathDistance = 0.25f;
    static constexpr float kArrivalSlack = 0.01f;

private:
    Ref<NavMeshAgent> agent_;
    glm::vec3 requested_{0.f};
    bool requestValid_ = false;
    bool partial_ = false;
};

}  // namespace nh::bt
