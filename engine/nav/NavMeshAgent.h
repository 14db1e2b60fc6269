#pragma once
// Moves its object along a path on the world's navmesh every frame (game time):
// it speeds up by `acceleration` to `speed`, turns towards where it goes at
// `angularSpeed`, slows down near the end and stops `stoppingDistance` short of
// its destination. Its object stands on the mesh surface (plus baseOffset).
#include "engine/core/Component.h"
#include "engine/nav/NavMeshData.h"

#include <vector>

namespace nh {

class NavMesh;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // metres per second
    float acceleration = 8.f;      // metres per second squared
    float angularSpeed = 120.f;    // degrees per second
    float stoppingDistance = 0.f;  // metres
    float baseOffset = 0.f;        // height of the object above the mesh
    bool autoBraking = true;       // slow down before the destination
    bool isStopped = false;        // holds the agent where it is, keeping its path

    // Plans a path to the point nearest `target` on the mesh. False when there is no
    // way there at all; a request made before the mesh is built is kept until it is.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Puts the agent on the mesh at the point nearest `position`, dropping its path.
    bool Warp(const glm::vec3& position);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pending_; }
    // Reached the destination (within the stopping distance) since the last request.
    bool arrived() const { return arrived_; }
    float remainingDistance() const;
    NavPathStatus pathStatus() const { return status_; }
    const glm::vec3& destination() const { return destination_; }
    const glm::vec3& velocity() const { return velocity_; }
    const std::vector<glm::vec3>& corners() const { return corners_; }
    bool isOnNavMesh() const;

    void onEnable() override;
    void onUpdate() override;

private:
    NavMesh& mesh() const;
    bool snap(const glm::vec3& position);
    bool plan();
    void turnTowards(const glm::vec3& direction, float dt);

    std::vector<glm::vec3> corners_;
    NavPath spare_;  // the last plan's storage, for the next
    std::size_t next_ = 0;  // the corner being walked to
    NavPoint on_;           // where the agent stands on the mesh
    std::uint32_t meshVersion_ = 0;
    std::uint32_t passageVersion_ = 0;  // of the mesh's doorways when the path was planned
    glm::vec3 destination_{0.f};
    glm::vec3 velocity_{0.f};
    float currentSpeed_ = 0.f;
    NavPathStatus status_ = NavPathStatus::None;
    bool hasPath_ = false;
    bool pending_ = false;
    bool arrived_ = false;
    bool placed_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace nh
