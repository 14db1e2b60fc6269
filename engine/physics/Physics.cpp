/*
 * Forwards static physics calls to the PhysicsSystem of the current world, looked up afresh on
 * each call. Without a current world, queries report no hit or an empty list and the setters do
 * nothing. A query may first sync collider poses when no fixed step has run lately, whereas
 * gravity goes straight to the physics world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace nh {

namespace {
// Null only when there is no current world, so each caller checks before use.
PhysicsSystem* current() {
    World* w = World::current();
    return w ? &w->system<PhysicsSystem>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* s = current();
    // A miss leaves hit as it was, since the system fills it only for a collider found.
    return s && s->raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    PhysicsSystem* s = current();
    return s && s->raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* s = current();
    return s && s->sphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = current();
    return s ? s->overlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask, QueryTriggers triggers) {
    PhysicsSystem* s = current();
    return s ? s->overlapBox(center, halfExtents, rotation, mask, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::gravity() {
    PhysicsSystem* s = current();
    return s ? s->physicsWorld().gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::setGravity(const glm::vec3& g) {
    if (PhysicsSystem* s = current()) s->physicsWorld().setGravity(g);
}

void Physics::SyncTransforms() {
    // Lets code that has just moved objects query them in the same frame; otherwise queries see
    // the poses of the last step.
    if (PhysicsSystem* s = current()) s->syncAll();
}

}  // namespace nh
