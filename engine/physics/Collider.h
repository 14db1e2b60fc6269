#pragma once
// Base of the collider components. A collider follows its object: its world pose,
// its scale, its layer, its active state and its own enabled flag. The physics
// system takes them at the next fixed step after they change (see PhysicsSystem.h).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCommon.h"

#include <cstdint>

namespace nh {

class Rigidbody;
class PhysicsSystem;

// What a collider's world shape depends on; the shape is rebuilt when it changes.
struct ShapeKey {
    ShapeType type = ShapeType::Box;
    glm::vec3 dims{0.f};
    std::size_t mesh = 0;  // which triangles, for meshes
    bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.f};  // shape centre in the object's own frame

    // The Rigidbody on this object, if any.
    Rigidbody* attachedRigidbody() const { return body_.get(); }
    ColliderHandle handle() const { return handle_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The shape at a world scale, and what it depends on (cheap, called every sync).
    virtual ShapeKey shapeKey(const glm::vec3& scale) const = 0;
    virtual ShapeDesc worldShape(const glm::vec3& scale) const = 0;

private:
    friend class PhysicsSystem;
    friend class CharacterController;
    friend class Rigidbody;

    ColliderHandle handle_;
    int activeIndex_ = -1;  // place in the system's list of enabled colliders
    int movingIndex_ = -1;  // place in its list of colliders synced at every step
    bool queued_ = false;   // on its list of colliders to sync at the next step
    bool watching_ = false;  // has its object watched for changes (when no step syncs it anyway)
    // The object's world pose and scale at the last sync, and its transform's stamp then.
    std::uint64_t stamp_ = 0;
    glm::vec3 worldPosition_{0.f};
    glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 worldScale_{1.f};
    bool isController_ = false;
    Ref<Rigidbody> body_;
    // What the world was last told, to send only changes.
    ShapeKey key_;
    glm::vec3 pose_{0.f};
    glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 written_{0.f};  // object position last written from a dynamic body
    glm::quat writtenRotation_{1.f, 0.f, 0.f, 0.f};
    int layer_ = -1;
    bool trigger_ = false;
    BodyKind kind_ = BodyKind::Static;
    float mass_ = 1.f;
};

}  // namespace nh
