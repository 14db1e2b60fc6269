/*
 * Turns local position, rotation and scale into world values and back. Setters write local values
 * and end in changed(), which gives this transform and its descendants fresh stamps; the rotation
 * and the two matrices are recomputed on the next read that finds their stamp out of date. World
 * setters first convert through the parent, so what is stored stays local.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"

#include <glm/gtc/matrix_transform.hpp>

namespace nh {

namespace {
// Transforms belong to the main thread, like every scene object.
std::uint64_t lastStamp = 1;
}  // namespace

void Transform::changed() {
    stamp_ = ++lastStamp;
    owner_->noteChanged();
    // Each descendant needs a new stamp of its own, since a getter compares only its own
    // transform's stamps and does not ask the parent's.
    for (SceneObject* child : owner_->children()) child->transform().changed();
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return math::toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = math::fromEuler(d);
    changed();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    if (rotationStamp_ != stamp_) {
        const Transform* p = parent();
        rotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        rotationStamp_ = stamp_;
    }
    return rotation_;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A per-axis product ignores rotation between the levels: a child turned 90 degrees about z
    // under scale (2, 1, 1) still reports 2 on x, though its y is what gets stretched.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& w) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(w) : w;
    changed();
}

void Transform::setRotation(const glm::quat& w) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * w : w);
    changed();
}

glm::vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(math::fromEuler(d)); }

void Transform::setPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
    setPosition(pos);
    setRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * math::kForward; }
glm::vec3 Transform::right() const { return rotation() * math::kRight; }
glm::vec3 Transform::up() const { return rotation() * math::kUp; }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (matrixStamp_ != stamp_) {
        // Scale applies first, then rotation, then translation: unrotated, with scale 2 and
        // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
        const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.f), localScale_);
        const Transform* p = parent();
        localToWorld_ = p ? p->localToWorldMatrix() * local : local;
        matrixStamp_ = stamp_;
    }
    return localToWorld_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    if (inverseStamp_ != stamp_) {
        worldToLocal_ = glm::inverse(localToWorldMatrix());
        inverseStamp_ = stamp_;
    }
    return worldToLocal_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& l) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(l, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& w) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(w, 1.f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& l) const { return rotation() * l; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& w) const { return glm::inverse(rotation()) * w; }

void Transform::translate(const glm::vec3& d, Space space) {
    // A Self delta is rotated but not scaled, so its length is in world units.
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = math::fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // Closer than 1e-6 there is no usable direction, so the rotation stays as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking along worldUp leaves the cross product near zero, so the z axis takes its place.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where local x, y and z end up: for up (0, 1, 0) and f (0, 0, 1), r is (1, 0,
    // 0) and u is (0, 1, 0), which is no rotation.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace nh
