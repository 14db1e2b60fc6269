#pragma once
// The engine system that owns the physics world. At each fixed step it brings the
// colliders up to date with their objects (see syncIfStale for queries), steps the
// world, writes dynamic bodies back to their transforms and delivers trigger enter
// and leave to the components of both objects. Game code queries through Physics
// (Physics.h).
//
// Only what changed is synced: the colliders of bodies and character controllers
// at every step, any other collider when it was just enabled, or its object's
// transform (or an ancestor's) or layer changed. A static collider that never
// moves costs nothing per step. Sizes, centres and trigger flags set on a collider
// later are taken with its next move or at syncAll (Physics::SyncTransforms).
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

namespace nh {

class Collider;
class SceneObject;
class Transform;
class World;

// A query hit as game code sees it.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    Transform* transform = nullptr;  // that object's transform
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(World& world);
    SystemOrder order() const override { return SystemOrder::PhysicsSystem; }
    ~PhysicsSystem() override;

    PhysicsWorld& physicsWorld() { return physics_; }
    const PhysicsWorld& physicsWorld() const { return physics_; }
    World& world() const { return world_; }

    void onFixedStep(World& world, float dt) override;

    // The colliders that changed (see above) take their objects' poses, sizes,
    // layers and bodies now; what every fixed step does first.
    void syncTransforms();
    // Every enabled collider takes its object's pose, sizes, layer and body now.
    void syncAll();
    // How many colliders the last syncTransforms or syncAll brought up to date.
    std::size_t lastSyncCount() const { return lastSyncCount_; }
    // What queries call: syncTransforms once per frame, but only while no fixed
    // steps run (at time scale 0); otherwise the last step's sync stands.
    void syncIfStale();

    // The collider component behind a world collider, or nullptr.
    Collider* colliderOf(ColliderHandle h) const;
    std::size_t activeColliderCount() const { return active_.size(); }

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask mask, QueryTriggers triggers);
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask mask, QueryTriggers triggers);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers);
    std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                      LayerMask mask, QueryTriggers triggers);

    // Called by the components.
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderDestroyed(Collider& c);
    void rigidbodyChanged(SceneObject& object);
    // Brings one collider up to date now (a body about to be pushed).
    void refresh(Collider& c);

private:
    struct PendingTrigger {
        TriggerEvent::Kind kind;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };

    void syncCollider(Collider& c);
    void queue(Collider& c);
    void unqueue(Collider& c);
    // Puts a collider on the list synced at every step, or takes it off, by its kind.
    void placeOnMovingList(Collider& c);
    void writeBack(Collider& c);
    void takeWorldEvents();
    void deliverPending();
    void send(SceneObject& to, TriggerEvent::Kind kind, Collider& other);
    bool toHit(const QueryHit& q, RaycastHit* hit) const;

    World& world_;
    PhysicsWorld physics_;
    std::vector<Collider*> active_;  // enabled colliders on active objects
    std::vector<Collider*> moving_;  // of those, bodies and controllers: synced at every step
    std::vector<Collider*> queued_;  // others to sync at the next step
    std::vector<SceneObject*> changedScratch_;
    std::size_t lastSyncCount_ = 0;
    std::vector<PendingTrigger> pending_;
    std::vector<PendingTrigger> delivering_;
    std::vector<ColliderHandle> overlapScratch_;
    std::int64_t syncedFrame_ = -1;
    std::int64_t steppedFrame_ = -100;
    bool inDelivery_ = false;
};

}  // namespace nh
