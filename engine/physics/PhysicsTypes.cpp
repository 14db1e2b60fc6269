/*
 * Binds the text names of the physics components and their fields to C++ types and member pointers
 * in one function, so a renamed string no longer matches data stored under the old name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

namespace nh {

void registerPhysicsTypes(content::Registry& r) {
    // The collider types below name this as their base and list just their own fields.
    r.component<Collider>("Collider").field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    r.component<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size);
    r.component<SphereCollider>("SphereCollider").base<Collider>().field("radius", &SphereCollider::radius);
    // PhysicsWorld's makeShape counts both round ends in a capsule's height: height 2 with radius
    // 0.5 leaves a straight part of 1.
    r.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
    r.component<MeshCollider>("MeshCollider").base<Collider>().field("mesh", &MeshCollider::mesh);
    // No range check happens here; PhysicsWorld replaces a dynamic mass that isn't positive with
    // 1.
    r.component<Rigidbody>("Rigidbody").field("mass", &Rigidbody::mass).field("isKinematic", &Rigidbody::isKinematic);
    r.component<CharacterController>("CharacterController")
        .base<Collider>()
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace nh
