#pragma once
// Makes the colliders of its object a body: moved by the simulation (gravity,
// forces, pushes), or, when kinematic, moved by its transform and pushing
// dynamic bodies out of its way. The first non-trigger collider of the object is
// the body; further colliders on the object follow it.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace nh {

class Collider;

enum class ForceMode { Force, Impulse };

class Rigidbody : public Component {
public:
    float mass = 1.f;  // [> 0]
    bool isKinematic = false;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);

    void onEnable() override;
    void onDisable() override;

private:
    Collider* bodyCollider() const;
};

}  // namespace nh
