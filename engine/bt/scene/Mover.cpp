/*
 * Each step either steers the object directly or keeps one path request alive on its agent. The
 * request is remembered in `requested_` and `requestValid_`, so a path is asked for only when
 * there is a reason to. release() ends that memory, and the next step then starts with a new
 * request.
 */
#include "engine/bt/scene/Mover.h"

#include "engine/bt/scene/Steering.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"

#include <glm/glm.hpp>

namespace nh::bt {

Mover::Result Mover::step(SceneObject& self, const glm::vec3& destination, float speed, float stoppingDistance,
                          float deltaTime) {
    NavMeshAgent* agent = self.getComponent<NavMeshAgent>();
    if (!agent || !agent->isActiveAndEnabled()) {
        // The request is forgotten while steering by hand, so an agent that is enabled again gets
        // a new one from wherever the object then stands.
        requestValid_ = false;
        return steerToward(self, destination, speed, stoppingDistance, deltaTime) ? Result::Arrived : Result::Moving;
    }
    if (agent_.get() != agent) {
        agent_ = Ref<NavMeshAgent>(agent);
        requestValid_ = false;
    }
    agent->speed = speed;
    agent->stoppingDistance = stoppingDistance;
    if (requestValid_) {
        // Within a hair of the stopping distance counts too: the agent's own test may
        // keep it creeping at the boundary.
        const bool there = agent->arrived() || (agent->hasPath() && !agent->pathPending() &&
                                                agent->remainingDistance() <= stoppingDistance + kArrivalSlack);
        if (there) {
            if (agent->hasPath()) agent->ResetPath();
            // A partial path ends short of the destination, so reaching its end means there is no
            // way to go further.
            return partial_ ? Result::Unreachable : Result::Arrived;
        }
    }
    const bool lostPath = requestValid_ && !agent->hasPath() && !agent->pathPending();
    // The distance is taken from the last requested point, not from last frame's, so slow drift
    // adds up. A target that has moved 0.2 m keeps the path; at 0.3 m it is planned again.
    if (!requestValid_ || lostPath || glm::distance(destination, requested_) > kRepathDistance) {
        if (!agent->SetDestination(destination)) {
            requestValid_ = false;
            return Result::Unreachable;
        }
        requested_ = destination;
        requestValid_ = true;
        partial_ = agent->pathStatus() == NavPathStatus::Partial;
    }
    return Result::Moving;
}

void Mover::release(bool halt) {
    NavMeshAgent* agent = agent_.get();
    // A destination other than `requested_` means somebody else has sent the agent on since, and
    // that path must stay.
    if (halt && agent && requestValid_ && agent->destination() == requested_ && agent->hasPath()) agent->ResetPath();
    requestValid_ = false;
}

}  // namespace nh::bt
