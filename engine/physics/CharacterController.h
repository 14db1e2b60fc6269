#pragma once
// A standing capsule that moves only when told to (Move), sliding along what it
// meets, climbing steps up to stepOffset and slopes up to slopeLimit. It is a
// collider too: rays, triggers and bodies see it. Gravity is the caller's part.
// Contacts made during a move reach the components of its object through
// onControllerHit, before Move returns.
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"

#include <memory>

namespace nh {

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (world units) and returns the sides touched. The velocity is
    // the displacement divided by the current delta time (the fixed step inside one).
    CollisionFlags Move(const glm::vec3& motion);
    bool isGrounded() const;
    glm::vec3 velocity() const;
    CollisionFlags collisionFlags() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    ShapeKey shapeKey(const glm::vec3& scale) const override;
    ShapeDesc worldShape(const glm::vec3& scale) const override;

    CharacterMover* mover() const { return mover_.get(); }

private:
    friend class PhysicsSystem;
    CharacterSettings settingsFor(const glm::vec3& scale) const;
    void follow();  // takes the transform's position, layer and sizes

    std::unique_ptr<CharacterMover> mover_;
};

}  // namespace nh
