/*
 * Passes a collider's enable, disable and destroy events on to the world's PhysicsSystem; the last
 * two do nothing when no system is found.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace nh {

void Collider::onEnable() { world().system<PhysicsSystem>().colliderEnabled(*this); }

void Collider::onDisable() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->colliderDisabled(*this);
}

void Collider::onDestroy() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->colliderDestroyed(*this);
}

}  // namespace nh
