// NavMeshAgent: follows the corners of a straight path, keeping to the mesh by
// moving along its surface, so its height follows floors and ramps.
//
// A path is planned when the destination is set (or, when the mesh is not built
// yet, in the first frame that finds it built), and again from where the agent
// stands whenever the mesh is rebuilt or one of its doorways opens or closes. Braking starts at the distance the
// acceleration needs to stop from the current speed.
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace nh {

NavMesh& NavMeshAgent::mesh() const { return world().system<NavMesh>(); }

bool NavMeshAgent::isOnNavMesh() const { return placed_ && mesh().ready() && meshVersion_ == mesh().version(); }

void NavMeshAgent::onEnable() {
    placed_ = false;  // placed on the mesh again at its next step
}

bool NavMeshAgent::snap(const glm::vec3& position) {
    NavMesh& nav = mesh();
    const auto p = nav.SamplePosition(position - glm::vec3(0.f, baseOffset, 0.f), 2.f);
    if (!p) {
        if (!warnedOffMesh_) log::warn("navmesh: agent '{}' is not on the navmesh", object().name());
        warnedOffMesh_ = true;
        placed_ = false;
        return false;
    }
    warnedOffMesh_ = false;
    on_ = *p;
    placed_ = true;
    meshVersion_ = nav.version();
    return true;
}

bool NavMeshAgent::plan() {
    NavMesh& nav = mesh();
    if (!nav.ready()) {
        pending_ = true;
        return true;
    }
    if (!isOnNavMesh() && !snap(transform().position())) {
        pending_ = true;  // tried again once the agent stands on the mesh
        return false;
    }
    pending_ = false;
    passageVersion_ = nav.passageVersion();
    // Planned into the spare path and swapped in: both keep their storage.
    nav.CalculatePath(on_.position, destination_, spare_);
    corners_.swap(spare_.corners);
    spare_.corners.reserve(corners_.capacity());  // at the first plan: both are sized from then on
    status_ = spare_.status;
    next_ = corners_.size() > 1 ? 1 : corners_.size();
    hasPath_ = status_ != NavPathStatus::None;
    return hasPath_;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    arrived_ = false;
    return plan();
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    pending_ = false;
    status_ = NavPathStatus::None;
    velocity_ = glm::vec3(0.f);
    currentSpeed_ = 0.f;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    ResetPath();
    arrived_ = false;
    if (!mesh().ready() || !snap(position)) return false;
    transform().setPosition(on_.position + glm::vec3(0.f, baseOffset, 0.f));
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    float d = 0.f;
    glm::vec3 from = on_.position;
    for (std::size_t i = next_; i < corners_.size(); ++i) {
        d += glm::distance(from, corners_[i]);
        from = corners_[i];
    }
    return d;
}

void NavMeshAgent::turnTowards(const glm::vec3& direction, float dt) {
    glm::vec3 flat{direction.x, 0.f, direction.z};
    if (glm::length(flat) < 1e-4f) return;
    flat = glm::normalize(flat);
    const glm::quat target = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0.f, 1.f, 0.f));
    const glm::quat now = transform().rotation();
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * target)));
    const float turn = angularSpeed * dt;
    if (angle <= turn || angle < 1e-3f) {
        transform().setRotation(target);
    } else {
        transform().setRotation(glm::slerp(now, target, turn / angle));
    }
}

void NavMeshAgent::onUpdate() {
    NavMesh& nav = mesh();
    const float dt = world().time().deltaTime();
    if (!nav.ready()) return;
    if (meshVersion_ != nav.version() || !placed_) {
        // A new mesh (or first step): stand on it and plan the way again.
        if (!snap(transform().position())) return;
        if (hasPath_ || pending_) plan();
    } else if (pending_ || (hasPath_ && passageVersion_ != nav.passageVersion())) {
        plan();  // a doorway opened or closed: the way may be another now
    }
    if (!hasPath_ || isStopped || dt <= 0.f) {
        velocity_ = glm::vec3(0.f);
        if (!hasPath_ || isStopped) currentSpeed_ = 0.f;
        return;
    }

    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, 1e-3f)) {
        arrived_ = true;
        ResetPath();
        return;
    }
    // Speed: accelerate to `speed`; brake in time to stop at the stopping distance.
    float wanted = speed;
    const float toStop = remaining - stoppingDistance;
    if (autoBraking && acceleration > 0.f) wanted = std::min(wanted, std::sqrt(2.f * acceleration * std::max(toStop, 0.f)));
    const float dv = acceleration * dt;
    currentSpeed_ = acceleration > 0.f ? std::clamp(wanted, currentSpeed_ - dv, currentSpeed_ + dv) : wanted;
    currentSpeed_ = std::max(currentSpeed_, std::min(0.05f, wanted));  // never stall short of the goal

    float step = std::min(currentSpeed_ * dt, toStop);
    glm::vec3 pos = on_.position;
    glm::vec3 heading{0.f};
    while (step > 1e-6f && next_ < corners_.size()) {
        const glm::vec3 to = corners_[next_] - pos;
        const float d = glm::length(to);
        if (d <= step) {
            pos = corners_[next_];
            step -= d;
            ++next_;
            if (d > 1e-6f) heading = to / d;
        } else {
            heading = to / d;
            pos += heading * step;
            step = 0.f;
        }
    }
    const glm::vec3 before = on_.position;
    on_ = nav.data().moveAlongSurface(on_, pos);
    velocity_ = (on_.position - before) / dt;
    transform().setPosition(on_.position + glm::vec3(0.f, baseOffset, 0.f));
    turnTowards(heading, dt);
    if (next_ >= corners_.size() || remainingDistance() <= std::max(stoppingDistance, 1e-3f)) {
        arrived_ = true;
        ResetPath();
    }
}

}  // namespace nh
