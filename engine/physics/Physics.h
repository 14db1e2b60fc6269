#pragma once
// Physics queries for game code, against the current world (World::current()).
// Colliders on layers outside the mask are neither hit nor block. Rays and casts
// that start inside a collider do not report it.
#include "engine/physics/PhysicsSystem.h"

#include <limits>
#include <vector>

namespace nh {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::everything(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::everything(), QueryTriggers triggers = QueryTriggers::Collide);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::everything(),
                           QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = LayerMask::everything(),
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                                             LayerMask mask = LayerMask::everything(),
                                             QueryTriggers triggers = QueryTriggers::Collide);
    // Gravity of the current world's physics ((0, -9.81, 0) unless changed).
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    // Every collider takes its object's current pose, sizes and layer at once.
    static void SyncTransforms();
};

}  // namespace nh
