/*
 * Ties a collider component to a CharacterMover that does the sweeping. The first onEnable creates
 * the mover and its hit callback; later ones switch the same mover on again, and onDisable only
 * switches it off. Move brings the mover in line with the transform through follow, lets it sweep,
 * then writes the resulting position back. Once onDestroy has dropped the mover, the state queries
 * answer false, zero or None.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace nh {

namespace {
// Tolerance per axis: a position read back from the transform may differ by rounding, and taking
// it as new would upset the exact comparison by which the mover recognises a repeated resting
// move.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }
}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

// Keeps the capsule valid: radius at least 0.001, height at least twice the radius. Radius 0.5 and
// height 2 under scale (2, 1, 3) give radius 1.5 and height max(2, 3) = 3. Step offset, skin and
// slope limit are not scaled.
CharacterSettings CharacterController::settingsFor(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    CharacterSettings cs;
    cs.radius = std::max(std::abs(radius) * std::max(s.x, s.z), 0.001f);
    cs.height = std::max(std::abs(height) * s.y, 2.f * cs.radius);
    cs.center = center * scale;
    cs.stepOffset = stepOffset;
    cs.slopeLimit = slopeLimit;
    cs.skinWidth = skinWidth;
    cs.minMoveDistance = minMoveDistance;
    return cs;
}

void CharacterController::onEnable() {
    PhysicsSystem& sys = world().system<PhysicsSystem>();
    if (!mover_) {
        // The user pointer goes in as Collider*, the type the hit callback casts it back to from
        // void*.
        mover_ = std::make_unique<CharacterMover>(sys.physicsWorld(), settingsFor(transform().lossyScale()),
                                                  transform().position(), object().layer(),
                                                  static_cast<Collider*>(this));
        mover_->setHitCallback([this](const MoverHit& h) {
            auto* other = static_cast<Collider*>(h.user);
            if (!other) return;
            ControllerHit hit;
            hit.controller = this;
            hit.collider = other;
            hit.object = &other->object();
            hit.point = h.point;
            hit.normal = h.normal;
            hit.moveDirection = h.moveDirection;
            hit.moveLength = h.moveLength;
            hit.moveVelocity = h.moveVelocity;
            const auto& comps = object().components();
            for (std::size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (c->destroying()) continue;
                // Caught per component, so one that throws is logged and the others still get the
                // hit.
                try {
                    c->onControllerHit(hit);
                } catch (const std::exception& e) {
                    log::error("onControllerHit of {} on '{}' failed: {}", c->typeName(), object().name(), e.what());
                } catch (...) {
                    log::error("onControllerHit of {} on '{}' failed", c->typeName(), object().name());
                }
            }
        });
    } else {
        mover_->setEnabled(true);
    }
    handle_ = mover_->collider();
    isController_ = true;
    layer_ = object().layer();
    // The object may have moved, been rescaled or changed layer while disabled, so the mover
    // catches up first.
    follow();
    sys.colliderEnabled(*this);
}

void CharacterController::onDisable() {
    if (mover_) mover_->setEnabled(false);
    if (auto* s = world().findSystem<PhysicsSystem>()) s->colliderDisabled(*this);
}

void CharacterController::onDestroy() {
    mover_.reset();  // its collider leaves the world: trigger pairs end
    // The mover's destructor has destroyed the collider this handle named.
    handle_ = {};
    if (auto* s = world().findSystem<PhysicsSystem>()) s->colliderDestroyed(*this);
}

void CharacterController::follow() {
    if (!mover_) return;
    const CharacterSettings wanted = settingsFor(transform().lossyScale());
    const CharacterSettings& have = mover_->settings();
    // setSettings discards the mover's kept resting move, so it is called only on a real
    // difference; otherwise a standing character would sweep again at every move.
    if (wanted.radius != have.radius || wanted.height != have.height || wanted.center != have.center ||
        wanted.stepOffset != have.stepOffset || wanted.slopeLimit != have.slopeLimit ||
        wanted.skinWidth != have.skinWidth || wanted.minMoveDistance != have.minMoveDistance) {
        mover_->setSettings(wanted);
    }
    const glm::vec3 p = transform().position();
    if (!near(p, mover_->position())) mover_->setPosition(p);  // the object was placed elsewhere
    if (object().layer() != layer_) {
        layer_ = object().layer();
        mover_->world().setLayer(mover_->collider(), layer_);
    }
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!mover_ || !isActiveAndEnabled()) {
        log::warn("physics: Move called on the inactive character controller of '{}'", object().name());
        return CollisionFlags::None;
    }
    // The move sweeps against the world as a query sees it: colliders moved while no
    // step runs (the game paused) are brought up to date first.
    world().system<PhysicsSystem>().syncIfStale();
    follow();
    // onControllerHit runs inside this call, before the transform receives the new position.
    const CollisionFlags flags = mover_->move(motion, world().time().deltaTime());
    transform().setPosition(mover_->position());
    return flags;
}

bool CharacterController::isGrounded() const { return mover_ && mover_->isGrounded(); }
glm::vec3 CharacterController::velocity() const { return mover_ ? mover_->velocity() : glm::vec3(0.f); }
CollisionFlags CharacterController::collisionFlags() const {
    return mover_ ? mover_->collisionFlags() : CollisionFlags::None;
}

// Uses the limited sizes from settingsFor, so that key and shape match the capsule the mover
// sweeps.
ShapeKey CharacterController::shapeKey(const glm::vec3& scale) const {
    const CharacterSettings s = settingsFor(scale);
    return {ShapeType::Capsule, {s.radius, s.height, 0.f}, 0};
}

ShapeDesc CharacterController::worldShape(const glm::vec3& scale) const {
    const CharacterSettings s = settingsFor(scale);
    return ShapeDesc::capsule(s.radius, s.height);
}

}  // namespace nh
