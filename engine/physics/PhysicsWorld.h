#pragma once
// The collision and rigid-body world: colliders on layers, trigger volumes, bodies,
// ray / sphere casts and overlaps against a layer mask. Stepped by its owner in
// fixed steps. Bullet stays behind this header (see PhysicsWorld_internal.h).
#include "engine/physics/PhysicsCommon.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nh {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders. Operations on a stale handle do nothing (queries return defaults).
    ColliderHandle createCollider(const ColliderDesc& desc);
    void destroyCollider(ColliderHandle h);  // queues Leave for each trigger pair it was in
    bool contains(ColliderHandle h) const;
    std::size_t colliderCount() const;

    void setPose(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation);
    Pose pose(ColliderHandle h) const;
    void setEnabled(ColliderHandle h, bool enabled);  // disabled: out of every query and pair
    bool enabled(ColliderHandle h) const;
    void setLayer(ColliderHandle h, int layer);
    int layer(ColliderHandle h) const;
    void setTrigger(ColliderHandle h, bool isTrigger);
    bool isTrigger(ColliderHandle h) const;
    void setShape(ColliderHandle h, const ShapeDesc& shape);
    void setBody(ColliderHandle h, BodyKind kind, float mass);
    BodyKind bodyKind(ColliderHandle h) const;
    void setUser(ColliderHandle h, void* user);
    void* user(ColliderHandle h) const;

    // Dynamic bodies only; other kinds ignore these.
    void applyImpulse(ColliderHandle h, const glm::vec3& impulse, const glm::vec3& worldPoint);
    void applyForce(ColliderHandle h, const glm::vec3& force, const glm::vec3& worldPoint);
    glm::vec3 linearVelocity(ColliderHandle h) const;
    void setLinearVelocity(ColliderHandle h, const glm::vec3& velocity);

    void setGravity(const glm::vec3& g);
    glm::vec3 gravity() const;

    // Advances the simulation by dt [> 0] and appends this step's trigger changes.
    void step(float dt);
    // Trigger changes since the last clear, in the order they happened.
    std::span<const TriggerEvent> triggerEvents() const;
    void clearTriggerEvents();

    // Nearest hit along a ray (direction need not be unit). Colliders whose layer is
    // not in the mask neither hit nor block; a ray that starts inside a collider does
    // not report that collider.
    std::optional<QueryHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = LayerMask::everything(), QueryTriggers triggers = QueryTriggers::Collide,
                                      ColliderHandle ignore = {}) const;
    // Nearest collider met by a sphere swept along a direction; colliders the sphere
    // already overlaps at its start are not reported.
    std::optional<QueryHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance, LayerMask mask = LayerMask::everything(),
                                         QueryTriggers triggers = QueryTriggers::Collide,
                                         ColliderHandle ignore = {}) const;
    // Colliders overlapping a volume, appended to `out` once each; returns how many.
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<ColliderHandle>& out,
                              LayerMask mask = LayerMask::everything(), QueryTriggers triggers = QueryTriggers::Collide) const;
    std::size_t overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                           std::vector<ColliderHandle>& out, LayerMask mask = LayerMask::everything(),
                           QueryTriggers triggers = QueryTriggers::Collide) const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nh
