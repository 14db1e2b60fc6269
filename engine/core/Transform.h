#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// World values are computed from the parent chain on demand and kept until the
// world pose changes. Every change of the world pose (its own values, an
// ancestor's, a new parent) bumps a change stamp, which tells the kept values
// apart from stale ones, and lets followers (the physics system) redo work only
// for what moved.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace nh {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        changed();
    }

    // Differs from any earlier value once the world pose may have changed: a set of
    // this transform's values, of an ancestor's, or a new parent. Never 0.
    std::uint64_t changeStamp() const { return stamp_; }

    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& worldPosition);
    void setRotation(const glm::quat& worldRotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.f, 1.f, 0.f});

private:
    friend class SceneObject;

    // Bumps the stamps of this transform and its descendants and tells the world
    // about the objects watched for changes.
    void changed();

    SceneObject* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    std::uint64_t stamp_ = 1;
    // World values as of the stamp each was computed at (0: never).
    mutable std::uint64_t matrixStamp_ = 0, inverseStamp_ = 0, rotationStamp_ = 0;
    mutable glm::mat4 localToWorld_{1.f};
    mutable glm::mat4 worldToLocal_{1.f};
    mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace nh
