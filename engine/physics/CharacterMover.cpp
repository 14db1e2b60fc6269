// Collide-and-slide for a standing capsule, on Bullet convex sweeps.
//
// A move is one or more attempts from the same start, each a series of sweeps of
// the capsule in three passes:
//   up    a lift (only in the attempts that try a step) plus any upward part of
//         the move; a hit stops it (Above when the move goes up);
//   side  the horizontal part; a hit moves the capsule up to the surface less the
//         skin, then the rest of the motion slides along the surface. Surfaces
//         steeper than the slope limit count as vertical walls, so sliding along
//         them never lifts the capsule;
//   down  the lift taken in the up pass plus any downward part; a walkable
//         surface stops it (Below), a steep one makes it slide down.
// A grounded sideways move is first tried lifted by the step offset (as far as
// the ceiling lets it). A step counts only when it ends on walkable ground no
// higher than the step offset; otherwise the move is made again without it, so
// steep slopes are not climbed in steps. When the lifted move is held up sideways
// (a lintel or a low beam meets the lifted capsule), the plain move is tried too,
// then the least lift that clears the edge the plain move met by a skin (a
// threshold under a lintel); the attempt that gets furthest sideways is kept.
//
// Each sweep stops `skinWidth` short of what it meets, so the next sweep starts
// clear of it (Bullet sweeps ignore what they start inside); a move starts by
// pushing the capsule out of anything that has moved into it. Surfaces the motion
// leaves or runs parallel to are not hits. Triggers never block.
//
// A move that leaves the capsule where it was (a character standing on the floor
// pushes down into it at every step) is kept with its contacts, and the world
// watches the space around it: until something enters, leaves, moves or changes
// there, the same move from the same place reports the same contacts and flags
// without a sweep.
#include "engine/physics/CharacterMover.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld_internal.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {

constexpr int kMaxSweeps = 4;
constexpr int kMaxRecoverIterations = 4;
constexpr float kEpsilon = 1e-5f;
constexpr float kCeilingNormalY = -0.05f;
constexpr float kStepClearance = 0.005f;  // beyond the skin, how far a lift clears the edge it steps over

struct CapsuleSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    btVector3 dir;
    CapsuleSweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f, const btVector3& d)
        : ClosestConvexResultCallback(from, to), filter(f), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the motion leaves or runs along do not stop it, nor shapes it starts inside.
        if (n.dot(dir) > -1e-4f || r.m_hitFraction <= kStartInsideFraction) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;
    PenetrationCallback(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = cp.getDistance();
        if (d >= deepest) return 0;
        // m_normalWorldOnB points from B towards A; the capsule moves out along it when it is A.
        const btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        deepest = d;
        push = n * -d;
        return 0;
    }
};

}  // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterSettings& settings, const glm::vec3& position,
                               int layer, void* user)
    : world_(world), settings_(settings), position_(position) {
    ColliderDesc desc;
    desc.shape = capsuleShape();
    desc.position = position_ + settings_.center;
    desc.layer = layer;
    desc.body = BodyKind::Kinematic;
    desc.user = user;
    collider_ = world_.createCollider(desc);
    watch_ = world_.impl().addWatch(collider_);
}

CharacterMover::~CharacterMover() {
    world_.impl().removeWatch(watch_);
    world_.destroyCollider(collider_);
}

ShapeDesc CharacterMover::capsuleShape() const {
    const float r = std::max(settings_.radius, 0.001f);
    return ShapeDesc::capsule(r, std::max(settings_.height, 2.f * r));
}

void CharacterMover::setSettings(const CharacterSettings& settings) {
    const bool shapeChanged = settings.radius != settings_.radius || settings.height != settings_.height;
    settings_ = settings;
    world_.impl().disarmWatch(watch_);  // no move is kept
    if (shapeChanged) world_.setShape(collider_, capsuleShape());
    syncCollider();
}

void CharacterMover::setPosition(const glm::vec3& position) {
    position_ = position;
    syncCollider();
}

void CharacterMover::setEnabled(bool enabled) {
    enabled_ = enabled;
    world_.setEnabled(collider_, enabled);
}

void CharacterMover::syncCollider() { world_.setPose(collider_, position_ + settings_.center, glm::quat(1, 0, 0, 0)); }

CollisionFlags CharacterMover::move(const glm::vec3& delta, float dt) {
    if (!enabled_) return CollisionFlags::None;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        log::warn("physics: character move ignored: the motion is not a finite vector");
        return flags_;
    }
    if (glm::length(delta) < settings_.minMoveDistance) {
        velocity_ = glm::vec3(0.f);
        return flags_;
    }

    moveDt_ = dt;
    const bool wasGrounded = isGrounded();
    if (restsAgain(delta, dt)) {
        pendingHits_.assign(rest_.hits.begin(), rest_.hits.end());
        for (MoverHit& hit : pendingHits_) hit.user = world_.user(hit.collider);
        reportHits();
        flags_ = rest_.flags;
        velocity_ = dt > 0.f ? (position_ - rest_.at) / dt : glm::vec3(0.f);
        return flags_;
    }

    const bool pushed = recoverFromPenetration();
    const glm::vec3 start = position_;
    const float wanted = glm::length(glm::vec2(delta.x, delta.z));
    const float slack = std::max(1e-4f, wanted * 1e-3f);

    // A grounded sideways move is lifted by the step offset first (a step, where
    // the ceiling leaves room for it). When that is held up sideways (a lintel, a
    // low beam), the plain move is made too, and then the least lift that clears
    // the edge the plain move met by a skin (a threshold under a lintel); whichever
    // gets furthest is kept.
    const float stepOffset =
        (wanted > kEpsilon && isGrounded()) ? std::max(settings_.stepOffset, 0.f) : 0.f;
    if (stepOffset > 0.f) startGroundY_ = groundBelow(start, stepOffset);
    Attempt best = attempt(start, delta, stepOffset);
    if (best.rejected) {
        best = attempt(start, delta, 0.f);
    } else if (stepOffset > 0.f && best.sideways < wanted - slack) {
        keptHits_.swap(pendingHits_);
        auto consider = [&](float lift) {
            const Attempt a = attempt(start, delta, lift);
            if (!a.rejected && a.sideways > best.sideways + slack) {
                best = a;
                keptHits_.swap(pendingHits_);
            }
            return a;
        };
        const Attempt plain = consider(0.f);
        const float needed =
            plain.sideHitY - capsuleBottom(start) + std::max(settings_.skinWidth, 0.f) + kStepClearance;
        if (best.sideways < wanted - slack && needed > kEpsilon && needed < stepOffset) consider(needed);
        pendingHits_.swap(keptHits_);
        position_ = best.end;
    }
    const CollisionFlags flags = best.flags;

    syncCollider();
    if (!pushed && position_ == start) {
        keepRest(delta, dt, wasGrounded, flags);
    } else {
        world_.impl().disarmWatch(watch_);  // no move is kept
    }
    reportHits();
    flags_ = flags;
    velocity_ = dt > 0.f ? (position_ - start) / dt : glm::vec3(0.f);
    return flags_;
}

void CharacterMover::reportHits() {
    if (!onHit_ || pendingHits_.empty()) return;
    // Swapped out so that a callback may move the character again.
    std::vector<MoverHit> hits;
    hits.swap(pendingHits_);
    for (const MoverHit& hit : hits) onHit_(hit);
    hits.clear();
    if (pendingHits_.empty()) pendingHits_.swap(hits);
}

bool CharacterMover::restsAgain(const glm::vec3& delta, float dt) const {
    return world_.impl().watchArmed(watch_) && position_ == rest_.at && delta == rest_.delta &&
           dt == rest_.dt && mask_ == rest_.mask && isGrounded() == rest_.grounded;
}

void CharacterMover::keepRest(const glm::vec3& delta, float dt, bool wasGrounded, CollisionFlags flags) {
    rest_.at = position_;
    rest_.delta = delta;
    rest_.dt = dt;
    rest_.mask = mask_;
    rest_.grounded = wasGrounded;
    rest_.flags = flags;
    rest_.hits.assign(pendingHits_.begin(), pendingHits_.end());
    // Everything the move's sweeps, rays and push-out could have met: the capsule
    // over the whole motion, lifted by a step, with the skin and the short rays
    // that look at the faces under an edge.
    const float r = std::max(settings_.radius, 0.001f);
    const glm::vec3 extent = glm::vec3(r, 0.5f * std::max(settings_.height, 2.f * r), r) +
                             glm::vec3(std::max(settings_.skinWidth, 0.f) + std::max(settings_.stepOffset, 0.f) + 0.1f);
    const glm::vec3 from = position_ + settings_.center;
    world_.impl().armWatch(watch_, toBt(glm::min(from, from + delta) - extent), toBt(glm::max(from, from + delta) + extent));
}

// Steps are measured from the ground under the capsule's axis, not from its
// bottom: a capsule resting on the lip of a step it could not climb must not
// count the lip as its ground, or it climbs a too-high step in stages.
float CharacterMover::groundBelow(const glm::vec3& position, float stepOffset) const {
    const float bottom = capsuleBottom(position);
    const float skin = std::max(settings_.skinWidth, 0.f);
    const glm::vec3 origin{position.x, bottom + std::max(settings_.radius, 0.001f), position.z};
    const float reach = origin.y - bottom + skin + stepOffset;
    const auto hit = world_.raycast(origin, {0.f, -1.f, 0.f}, reach, mask_, QueryTriggers::Ignore, collider_);
    return hit ? std::min(hit->point.y, bottom - skin) : bottom - skin;
}

float CharacterMover::capsuleBottom(const glm::vec3& position) const {
    return position.y + settings_.center.y - 0.5f * std::max(settings_.height, 2.f * settings_.radius);
}

CharacterMover::Attempt CharacterMover::attempt(const glm::vec3& start, const glm::vec3& delta, float lift) {
    position_ = start;
    pendingHits_.clear();
    Attempt a;
    const glm::vec3 horizontal{delta.x, 0.f, delta.z};
    const float rise = std::max(delta.y, 0.f);
    const float fall = std::max(-delta.y, 0.f);
    const float stepTop = startGroundY_ + std::max(settings_.stepOffset, 0.f) + 0.01f;
    float stepped = 0.f;
    if (lift + rise > kEpsilon) {
        const SlideResult up = slide({0.f, lift + rise, 0.f}, Pass::Up, a.flags);
        // The step is lifted first; whatever the ceiling leaves of it is taken back below.
        stepped = std::min(up.travelled, lift);
        if (rise <= 0.f) a.flags = CollisionFlags(std::uint8_t(a.flags) & ~std::uint8_t(CollisionFlags::Above));
    }
    if (glm::length(horizontal) > kEpsilon) a.sideHitY = slide(horizontal, Pass::Side, a.flags).lowestHitY;
    if (stepped + fall > kEpsilon) {
        const SlideResult down = slide({0.f, -(stepped + fall), 0.f}, Pass::Down, a.flags);
        // A step is kept only if it ends on walkable ground (or the lip of it) no
        // higher than the step offset.
        a.rejected = stepped > 0.f && ((down.steep && !down.landed) || down.landingY > stepTop);
    }
    a.end = position_;
    a.sideways = glm::length(glm::vec2(position_.x - start.x, position_.z - start.z));
    return a;
}

CharacterMover::SlideResult CharacterMover::slide(const glm::vec3& motion, Pass pass, CollisionFlags& flags) {
    SlideResult result;
    PhysicsWorld::Impl& w = world_.impl();
    const btCollisionObject* self = w.objectOf(collider_);
    const QueryFilter filter{mask_.bits, false, self};
    const float r = std::max(settings_.radius, 0.001f);
    btCapsuleShape capsule(r, std::max(settings_.height - 2.f * r, 0.f));
    const float walkableY = std::cos(glm::radians(std::clamp(settings_.slopeLimit, 0.f, 90.f)));
    const float skin = std::max(settings_.skinWidth, 0.f);

    glm::vec3 remaining = motion;
    for (int i = 0; i < kMaxSweeps; ++i) {
        const float len = glm::length(remaining);
        if (len < kEpsilon) break;
        const glm::vec3 dir = remaining / len;
        const glm::vec3 from = position_ + settings_.center;
        const btTransform tFrom(btQuaternion::getIdentity(), toBt(from));
        const btTransform tTo(btQuaternion::getIdentity(), toBt(from + dir * (len + skin)));
        CapsuleSweepCallback cb(tFrom.getOrigin(), tTo.getOrigin(), filter, toBt(dir));
        w.world.convexSweepTest(&capsule, tFrom, tTo, cb);
        if (!cb.hasHit()) {
            position_ += remaining;
            result.travelled += len;
            break;
        }
        const float hitDistance = float(cb.m_closestHitFraction) * (len + skin);
        const float travel = std::clamp(hitDistance - skin, 0.f, len);
        position_ += dir * travel;
        result.travelled += travel;

        glm::vec3 n = glm::normalize(toGlm(cb.m_hitNormalWorld));
        const glm::vec3 point = toGlm(cb.m_hitPointWorld);
        result.lowestHitY = std::min(result.lowestHitY, point.y);
        if (pass == Pass::Down && n.y < walkableY) n = faceNormalBelow(point, n);
        const bool walkable = n.y >= walkableY;
        if (pass == Pass::Up) {
            flags |= CollisionFlags::Above;
        } else if (walkable) {
            flags |= CollisionFlags::Below;
        } else if (n.y < kCeilingNormalY) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
        }

        const ColliderHandle hitHandle = w.handleOf(cb.m_hitCollisionObject);
        const bool seen = std::any_of(pendingHits_.begin(), pendingHits_.end(),
                                      [&](const MoverHit& h) { return h.collider == hitHandle; });
        if (onHit_ && !seen) {  // each collider once per move, however many sweeps meet it
            MoverHit hit;
            hit.collider = hitHandle;
            hit.user = w.userOf(cb.m_hitCollisionObject);
            hit.point = point;
            hit.normal = n;
            hit.moveDirection = dir;
            hit.moveLength = result.travelled;
            hit.moveVelocity = moveDt_ > 0.f ? motion / moveDt_ : glm::vec3(0.f);
            pendingHits_.push_back(hit);
        }

        if (pass == Pass::Up) break;
        glm::vec3 leftover = dir * (len - travel);
        glm::vec3 plane = n;
        if (pass == Pass::Down) {
            if (walkable) {
                result.landed = true;
                result.landingY = point.y;
                break;
            }
            result.steep = true;
        } else if (!walkable) {
            // A wall or a steep slope: slide along it horizontally only.
            plane.y = 0.f;
            const float pl = glm::length(plane);
            if (pl < kEpsilon) break;
            plane /= pl;
        }
        leftover -= plane * glm::dot(leftover, plane);
        if (glm::dot(leftover, motion) <= 0.f) break;  // never turn back against the move
        remaining = leftover;
    }
    return result;
}

glm::vec3 CharacterMover::faceNormalBelow(const glm::vec3& point, const glm::vec3& sweepNormal) const {
    // A capsule resting on an edge gets the edge's slanted normal, which looks like a
    // steep slope. Short rays just either side of the contact find the faces that meet
    // there; an edge of a walkable face is walkable (a step, the lip of a ledge).
    glm::vec3 across = position_ + settings_.center - point;
    across.y = 0.f;
    const float len = glm::length(across);
    if (len < kEpsilon) return sweepNormal;
    across /= len;
    glm::vec3 best = sweepNormal;
    for (const float side : {0.02f, -0.02f}) {
        const glm::vec3 origin = point + across * side + glm::vec3(0.f, 0.05f, 0.f);
        const auto hit = world_.raycast(origin, {0.f, -1.f, 0.f}, 0.1f, mask_, QueryTriggers::Ignore, collider_);
        if (hit && hit->normal.y > best.y) best = hit->normal;
    }
    return best;
}

bool CharacterMover::recoverFromPenetration() {
    PhysicsWorld::Impl& w = world_.impl();
    const btCollisionObject* self = w.objectOf(collider_);
    const float r = std::max(settings_.radius, 0.001f);
    btCapsuleShape capsule(r, std::max(settings_.height - 2.f * r, 0.f));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    bool pushed = false;
    for (int i = 0; i < kMaxRecoverIterations; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(position_ + settings_.center)));
        PenetrationCallback cb({mask_.bits, false, self}, &probe);
        w.world.contactTest(&probe, cb);
        if (cb.deepest > -1e-4f) break;
        position_ += toGlm(cb.push);
        pushed = true;
    }
    return pushed;
}

}  // namespace nh
