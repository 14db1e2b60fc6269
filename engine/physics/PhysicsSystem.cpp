// PhysicsSystem: collider components on one side, the PhysicsWorld on the other.
//
// Following objects. A collider enabled on an active object is on the active list;
// those of bodies and controllers are on the moving list too. An object with an
// active collider that is not on the moving list is watched: the world lists it
// when its transform (or an ancestor's) or its layer changes. syncTransforms syncs
// the moving list, then the colliders of the listed objects and those just enabled,
// and sends the world only what changed: the world pose (object pose plus the
// rotated, scaled centre), the shape (sizes times the object's scale), the layer,
// the trigger flag and the body kind. A collider whose transform's change stamp is
// the one it saw last reuses the pose it read then, so a body at rest reads no
// parent chain. It runs before every fixed step. Queries and character moves
// therefore see the poses of the last step, as the bodies do; only when no step ran
// in this frame or the one before (the game is paused) does the first query or move
// of a frame sync first. Physics::SyncTransforms
// syncs at once. A dynamic body goes the other way: after the step its pose is
// written to its object; only when someone else has moved the object since is the
// body placed there (a teleport).
//
// Trigger delivery. After each step the world's enter and leave events are handed
// to the components of both objects: those of the trigger's object first, then those
// of the other object, each getting the other side's collider. An object that is
// inactive or being destroyed gets nothing, so a volume that switches itself off on
// entry does not hear its own leave, while whatever was inside it does. Leaves that
// come from disabling or deactivating wait for the next step; leaves that come from
// destroying a collider are delivered at once, while it still exists. Handlers may
// change colliders; the leaves that causes are delivered in the same pass (a few
// rounds at most, the rest at the next step).
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <exception>

namespace nh {

namespace {

constexpr int kMaxDeliveryRounds = 8;

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }
bool near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-7f; }

// The collider of an object that its Rigidbody moves: the first non-trigger one.
bool isBodyCollider(const Collider& c) {
    for (const auto& comp : c.object().components()) {
        auto* col = dynamic_cast<const Collider*>(comp.get());
        if (!col || col->destroying() || col->isTrigger || dynamic_cast<const CharacterController*>(col)) continue;
        return col == &c;
    }
    return false;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    pending_.reserve(16);
    delivering_.reserve(16);
}

PhysicsSystem::~PhysicsSystem() = default;

Collider* PhysicsSystem::colliderOf(ColliderHandle h) const { return static_cast<Collider*>(physics_.user(h)); }

void PhysicsSystem::onFixedStep(World&, float dt) {
    syncTransforms();
    steppedFrame_ = world_.time().frameCount();
    physics_.step(dt);
    for (Collider* c : moving_) {
        if (c->kind_ == BodyKind::Dynamic) writeBack(*c);
    }
    deliverPending();
}

void PhysicsSystem::syncTransforms() {
    world_.takeChangedObjects(changedScratch_);
    for (SceneObject* o : changedScratch_) {
        for (const auto& comp : o->components()) {
            auto* c = componentCast<Collider>(comp.get());
            if (c && c->activeIndex_ >= 0 && c->movingIndex_ < 0) queue(*c);
        }
    }
    std::size_t count = 0;
    for (Collider* c : moving_) {
        syncCollider(*c);
        ++count;
    }
    for (Collider* c : queued_) {
        c->queued_ = false;
        if (c->movingIndex_ >= 0) continue;  // synced above
        syncCollider(*c);
        ++count;
    }
    queued_.clear();
    lastSyncCount_ = count;
    syncedFrame_ = world_.time().frameCount();
}

void PhysicsSystem::syncAll() {
    world_.takeChangedObjects(changedScratch_);
    for (Collider* c : queued_) c->queued_ = false;
    queued_.clear();
    for (Collider* c : active_) syncCollider(*c);
    lastSyncCount_ = active_.size();
    syncedFrame_ = world_.time().frameCount();
}

void PhysicsSystem::queue(Collider& c) {
    if (c.queued_) return;
    c.queued_ = true;
    queued_.push_back(&c);
}

void PhysicsSystem::unqueue(Collider& c) {
    if (!c.queued_) return;
    c.queued_ = false;
    std::erase(queued_, &c);
}

void PhysicsSystem::placeOnMovingList(Collider& c) {
    const bool moving = c.activeIndex_ >= 0 && (c.isController_ || c.body_);
    if (moving && c.movingIndex_ < 0) {
        c.movingIndex_ = int(moving_.size());
        moving_.push_back(&c);
    } else if (!moving && c.movingIndex_ >= 0) {
        Collider* last = moving_.back();
        moving_[std::size_t(c.movingIndex_)] = last;
        last->movingIndex_ = c.movingIndex_;
        moving_.pop_back();
        c.movingIndex_ = -1;
    }
    // A collider that every step syncs needs no word of its object's changes.
    const bool watch = c.activeIndex_ >= 0 && c.movingIndex_ < 0;
    if (watch == c.watching_) return;
    c.watching_ = watch;
    if (watch) {
        c.object().watchChanges();
        queue(c);  // whatever moved it since its last sync
    } else {
        c.object().unwatchChanges();
    }
}

void PhysicsSystem::syncIfStale() {
    // While steps run, queries see the poses of the last step; with none in this
    // frame or the last (time stands still), the first query of a frame syncs.
    const std::int64_t frame = world_.time().frameCount();
    if (frame - steppedFrame_ > 1 && syncedFrame_ != frame) syncTransforms();
}

void PhysicsSystem::refresh(Collider& c) {
    if (c.activeIndex_ >= 0) syncCollider(c);
}

void PhysicsSystem::syncCollider(Collider& c) {
    if (c.isController_) {
        static_cast<CharacterController&>(c).follow();
        return;
    }
    const Transform& t = c.transform();
    if (t.changeStamp() != c.stamp_) {
        c.worldPosition_ = t.position();
        c.worldRotation_ = t.rotation();
        c.worldScale_ = t.lossyScale();
        c.stamp_ = t.changeStamp();
    }
    const glm::vec3 pos = c.worldPosition_;
    const glm::quat rot = c.worldRotation_;
    const glm::vec3 scale = c.worldScale_;
    const glm::vec3 centre = pos + rot * (c.center * scale);
    const ShapeKey key = c.shapeKey(scale);
    const Rigidbody* rb = c.body_.get();
    BodyKind kind = BodyKind::Static;
    float mass = 1.f;
    if (rb) {
        // Further colliders of a body's object follow it as kinematic parts.
        kind = (rb->isKinematic || !isBodyCollider(c)) ? BodyKind::Kinematic : BodyKind::Dynamic;
        mass = rb->mass;
    }
    const int layer = c.object().layer();

    if (!c.handle_) {
        ColliderDesc d;
        d.shape = c.worldShape(scale);
        d.position = centre;
        d.rotation = rot;
        d.layer = layer;
        d.isTrigger = c.isTrigger;
        d.body = kind;
        d.mass = mass;
        d.user = &c;
        c.handle_ = physics_.createCollider(d);
        c.key_ = key;
        c.pose_ = centre;
        c.rotation_ = rot;
        c.written_ = pos;
        c.writtenRotation_ = rot;
        c.layer_ = layer;
        c.trigger_ = c.isTrigger;
        c.kind_ = kind;
        c.mass_ = mass;
        return;
    }
    if (!(key == c.key_)) {
        physics_.setShape(c.handle_, c.worldShape(scale));
        c.key_ = key;
    }
    if (kind != c.kind_ || (kind == BodyKind::Dynamic && mass != c.mass_)) {
        physics_.setBody(c.handle_, kind, mass);
        if (kind == BodyKind::Dynamic && c.kind_ != BodyKind::Dynamic) {
            c.written_ = pos;
            c.writtenRotation_ = rot;
        }
        c.kind_ = kind;
        c.mass_ = mass;
    }
    if (layer != c.layer_) {
        physics_.setLayer(c.handle_, layer);
        c.layer_ = layer;
    }
    if (c.isTrigger != c.trigger_) {
        physics_.setTrigger(c.handle_, c.isTrigger);
        c.trigger_ = c.isTrigger;
    }
    if (kind == BodyKind::Dynamic) {
        if (!near(pos, c.written_) || !near(rot, c.writtenRotation_)) {
            physics_.setPose(c.handle_, centre, rot);
            c.written_ = pos;
            c.writtenRotation_ = rot;
        }
    } else if (!near(centre, c.pose_) || !near(rot, c.rotation_)) {
        physics_.setPose(c.handle_, centre, rot);
        c.pose_ = centre;
        c.rotation_ = rot;
    }
}

void PhysicsSystem::writeBack(Collider& c) {
    const Pose body = physics_.pose(c.handle_);
    Transform& t = c.transform();
    const glm::vec3 pos = body.position - body.rotation * (c.center * t.lossyScale());
    t.setPositionAndRotation(pos, body.rotation);
    // What the transform reads back, so that the next sync sees no teleport.
    c.written_ = t.position();
    c.writtenRotation_ = t.rotation();
}

void PhysicsSystem::colliderEnabled(Collider& c) {
    if (c.activeIndex_ >= 0) return;
    c.activeIndex_ = int(active_.size());
    active_.push_back(&c);
    auto* rb = c.object().getComponent<Rigidbody>();
    c.body_ = (rb && rb->isActiveAndEnabled()) ? rb : nullptr;
    placeOnMovingList(c);
    if (c.isController_) return;  // its mover keeps its own collider
    if (c.handle_) physics_.setEnabled(c.handle_, true);
    syncCollider(c);
    queue(c);  // fields set right after adding the component are taken at the next step
}

void PhysicsSystem::colliderDisabled(Collider& c) {
    if (c.activeIndex_ < 0) return;
    Collider* last = active_.back();
    active_[std::size_t(c.activeIndex_)] = last;
    last->activeIndex_ = c.activeIndex_;
    active_.pop_back();
    c.activeIndex_ = -1;
    placeOnMovingList(c);
    unqueue(c);
    if (!c.isController_ && c.handle_) physics_.setEnabled(c.handle_, false);
    takeWorldEvents();
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
    colliderDisabled(c);
    if (!c.isController_ && c.handle_) physics_.destroyCollider(c.handle_);
    c.handle_ = {};
    takeWorldEvents();
    deliverPending();  // the collider is freed after this: its leaves go out now
}

void PhysicsSystem::rigidbodyChanged(SceneObject& object) {
    auto* rb = object.getComponent<Rigidbody>();
    Rigidbody* live = (rb && rb->isActiveAndEnabled()) ? rb : nullptr;
    for (const auto& comp : object.components()) {
        auto* col = componentCast<Collider>(comp.get());
        if (!col || col->isController_) continue;
        col->body_ = live;
        placeOnMovingList(*col);
        if (col->activeIndex_ >= 0) syncCollider(*col);
    }
}

void PhysicsSystem::takeWorldEvents() {
    for (const TriggerEvent& e : physics_.triggerEvents()) {
        auto* t = static_cast<Collider*>(e.triggerUser);
        auto* o = static_cast<Collider*>(e.otherUser);
        if (t && o) pending_.push_back({e.kind, Ref<Collider>(t), Ref<Collider>(o)});
    }
    physics_.clearTriggerEvents();
}

void PhysicsSystem::deliverPending() {
    if (inDelivery_) return;
    inDelivery_ = true;
    for (int round = 0; round < kMaxDeliveryRounds; ++round) {
        takeWorldEvents();
        if (pending_.empty()) break;
        delivering_.swap(pending_);
        for (const PendingTrigger& p : delivering_) {
            Collider* t = p.trigger.get();
            Collider* o = p.other.get();
            if (!t || !o) continue;
            SceneObject& to = t->object();
            SceneObject& oo = o->object();
            if (to.activeInHierarchy() && !to.destroying()) send(to, p.kind, *o);
            if (oo.activeInHierarchy() && !oo.destroying()) send(oo, p.kind, *t);
        }
        delivering_.clear();
    }
    inDelivery_ = false;
}

void PhysicsSystem::send(SceneObject& to, TriggerEvent::Kind kind, Collider& other) {
    const auto& comps = to.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->destroying()) continue;
        try {
            if (kind == TriggerEvent::Kind::Enter) {
                c->onTriggerEnter(other);
            } else {
                c->onTriggerExit(other);
            }
        } catch (const std::exception& e) {
            log::error("{} of {} on '{}' failed: {}", kind == TriggerEvent::Kind::Enter ? "onTriggerEnter" : "onTriggerExit",
                       c->typeName(), to.name(), e.what());
        } catch (...) {
            log::error("{} of {} on '{}' failed", kind == TriggerEvent::Kind::Enter ? "onTriggerEnter" : "onTriggerExit",
                       c->typeName(), to.name());
        }
    }
}

bool PhysicsSystem::toHit(const QueryHit& q, RaycastHit* hit) const {
    auto* c = static_cast<Collider*>(q.user);
    if (!c) return false;
    if (hit) {
        hit->collider = c;
        hit->object = &c->object();
        hit->transform = &c->object().transform();
        hit->point = q.point;
        hit->normal = q.normal;
        hit->distance = q.distance;
    }
    return true;
}

bool PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                            LayerMask mask, QueryTriggers triggers) {
    syncIfStale();
    const auto q = physics_.raycast(origin, direction, maxDistance, mask, triggers);
    return q && toHit(*q, hit);
}

bool PhysicsSystem::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                               float maxDistance, LayerMask mask, QueryTriggers triggers) {
    syncIfStale();
    const auto q = physics_.sphereCast(origin, radius, direction, maxDistance, mask, triggers);
    return q && toHit(*q, hit);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
    syncIfStale();
    overlapScratch_.clear();
    physics_.overlapSphere(center, radius, overlapScratch_, mask, triggers);
    std::vector<Collider*> out;
    for (ColliderHandle h : overlapScratch_) {
        if (Collider* c = colliderOf(h)) out.push_back(c);
    }
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::quat& rotation, LayerMask mask, QueryTriggers triggers) {
    syncIfStale();
    overlapScratch_.clear();
    physics_.overlapBox(center, halfExtents, rotation, overlapScratch_, mask, triggers);
    std::vector<Collider*> out;
    for (ColliderHandle h : overlapScratch_) {
        if (Collider* c = colliderOf(h)) out.push_back(c);
    }
    return out;
}

}  // namespace nh
