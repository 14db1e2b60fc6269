/*
 * Passes forces and velocities to the physics world through the object's body collider, which is
 * looked up afresh on each call rather than stored. Without a usable collider, forces and velocity
 * changes do nothing and velocity reads as zero. Enabling and disabling report the object to the
 * physics system.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace nh {

void Rigidbody::onEnable() { world().system<PhysicsSystem>().rigidbodyChanged(object()); }

void Rigidbody::onDisable() {
    // The system may be absent here, hence the lookup with a null check.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->rigidbodyChanged(object());
}

Collider* Rigidbody::bodyCollider() const {
    auto* sys = world().findSystem<PhysicsSystem>();
    if (!sys) return nullptr;
    for (const auto& c : object().components()) {
        auto* col = dynamic_cast<Collider*>(c.get());
        if (!col || col->destroying() || col->isTrigger || dynamic_cast<CharacterController*>(col)) continue;
        // The first match decides: if it has no handle there is no body, and later colliders are
        // not tried.
        if (!col->handle()) return nullptr;
        sys->refresh(*col);  // a body added this frame is made dynamic before it is pushed
        return col;
    }
    return nullptr;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The pose is read after bodyCollider has refreshed the collider.
    if (Collider* c = bodyCollider()) AddForceAtPosition(force, world().system<PhysicsSystem>().physicsWorld().pose(c->handle()).position, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    Collider* c = bodyCollider();
    if (!c) return;
    PhysicsWorld& w = world().system<PhysicsSystem>().physicsWorld();
    if (mode == ForceMode::Impulse) {
        w.applyImpulse(c->handle(), force, position);
    } else {
        w.applyForce(c->handle(), force, position);
    }
}

glm::vec3 Rigidbody::velocity() const {
    Collider* c = bodyCollider();
    return c ? world().system<PhysicsSystem>().physicsWorld().linearVelocity(c->handle()) : glm::vec3(0.f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (Collider* c = bodyCollider()) world().system<PhysicsSystem>().physicsWorld().setLinearVelocity(c->handle(), v);
}

}  // namespace nh
