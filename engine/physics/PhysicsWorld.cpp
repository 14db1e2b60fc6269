// PhysicsWorld on Bullet: a discrete dynamics world over a DBVT broadphase.
//
// Layers: each collider's broadphase group is the bit of its layer; queries compare
// that bit with their mask before any narrow-phase work, so a collider outside the
// mask costs nothing and never blocks.
//
// Triggers are collision objects without contact response. After every step the
// world reads the contact manifolds of the dispatcher (the world's pair cache; a
// ghost object's own cache has no collision algorithms) and keeps each trigger pair
// whose shapes really overlap. The sorted set is compared with the previous step's:
// pairs that ended give Leave, new pairs give Enter, each once, leaves first. A
// collider that is destroyed or disabled gives Leave for its pairs at once.
//
// Objects are always taken out of the Bullet world before they are deleted, and the
// world is torn down after its objects.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld_internal.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {

// Rays and casts longer than this are cut: Bullet loses precision far away, and
// callers pass "infinite" lengths.
constexpr float kMaxQueryDistance = 10000.f;
constexpr float kMinExtent = 0.001f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::unique_ptr<btCollisionShape> makeMeshShape(const ShapeDesc& d, bool convex, std::unique_ptr<MeshData>& mesh) {
    auto data = std::make_unique<MeshData>();
    const std::size_t nv = d.vertices.size();
    data->vertices.reserve(nv * 3);
    for (const glm::vec3& v : d.vertices) {
        data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
    }
    std::size_t dropped = 0;
    for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const std::uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        if (a >= nv || b >= nv || c >= nv) {
            ++dropped;
            continue;
        }
        data->indices.insert(data->indices.end(), {int(a), int(b), int(c)});
    }
    if (dropped > 0 || d.indices.size() % 3 != 0) {
        log::warn("physics: mesh collider has {} triangle(s) with indices outside its {} vertices; they are left out",
                  dropped + (d.indices.size() % 3 != 0 ? 1 : 0), nv);
    }
    if (convex) {
        if (nv == 0) return std::make_unique<btEmptyShape>();
        auto hull = std::make_unique<btConvexHullShape>(data->vertices.data(), int(nv), int(3 * sizeof(btScalar)));
        hull->optimizeConvexHull();
        return hull;
    }
    if (data->indices.empty()) return std::make_unique<btEmptyShape>();
    data->array = std::make_unique<btTriangleIndexVertexArray>(int(data->indices.size() / 3), data->indices.data(),
                                                               int(3 * sizeof(int)), int(nv), data->vertices.data(),
                                                               int(3 * sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    mesh = std::move(data);
    return shape;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, BodyKind kind, std::unique_ptr<MeshData>& mesh) {
    mesh.reset();
    switch (d.type) {
    case ShapeType::Box:
        return std::make_unique<btBoxShape>(toBt(glm::max(d.halfExtents, glm::vec3(kMinExtent))));
    case ShapeType::Sphere:
        return std::make_unique<btSphereShape>(std::max(d.radius, kMinExtent));
    case ShapeType::Capsule: {
        const float r = std::max(d.radius, kMinExtent);
        return std::make_unique<btCapsuleShape>(r, std::max(d.height - 2.f * r, 0.f));
    }
    case ShapeType::Mesh:
        if (kind == BodyKind::Dynamic) {
            log::warn("physics: a dynamic body cannot use a triangle mesh; its convex hull is used");
        }
        return makeMeshShape(d, kind == BodyKind::Dynamic, mesh);
    }
    return std::make_unique<btEmptyShape>();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
};

// The nearest-hit ray walk. The broadphase tree yields the colliders whose bounds
// the ray crosses; a box is met by an exact slab test in its own frame (most of a
// level is boxes, and Bullet treats them as general convex shapes), a sphere or a
// capsule (characters, the clown) by an exact test too, every other shape by
// Bullet's own ray test. The results match Bullet's up to its tolerance.
struct NearestRay : btBroadphaseRayCallback {
    RayCallback& result;
    btTransform fromT, toT;

    NearestRay(const btVector3& from, const btVector3& to, RayCallback& r)
        : result(r), fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const bool unscaled = shape->getLocalScaling() == btVector3(1, 1, 1);
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            hitBox(o, static_cast<const btBoxShape&>(*shape));
        } else if (unscaled && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            hitRound(o, static_cast<const btSphereShape&>(*shape).getRadius(), 0);
        } else if (unscaled && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                   static_cast<const btCapsuleShape&>(*shape).getUpAxis() == 1) {
            const auto& capsule = static_cast<const btCapsuleShape&>(*shape);
            hitRound(o, capsule.getRadius(), capsule.getHalfHeight());
        } else {
            btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
        }
        return true;
    }

    // Slabs: the ray enters the box when it has entered all three pairs of faces.
    // A ray that starts inside (or on) the box does not report it, as for Bullet.
    void hitBox(btCollisionObject* o, const btBoxShape& box) {
        const btTransform& t = o->getWorldTransform();
        const btVector3 a = t.invXform(fromT.getOrigin());
        const btVector3 d = t.invXform(toT.getOrigin()) - a;
        const btVector3 h = box.getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -h[i] || a[i] > h[i]) return;  // parallel to these faces, outside them
                continue;
            }
            btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (axis < 0 || !(enter > btScalar(0)) || enter > btScalar(1) || !(enter < result.m_closestHitFraction)) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
        btCollisionWorld::LocalRayResult hit(o, nullptr, t.getBasis() * normal, enter);
        result.addSingleResult(hit, true);
    }

    void hitRound(btCollisionObject* o, btScalar r, btScalar halfHeight);
};

// Bullet's walk of the broadphase trees (the moving set, then the resting one),
// in its own order, but a branch whose bounds the ray enters beyond the nearest
// hit so far is left out: nothing in it can be nearer. A long ray that meets a
// wall stops looking past it; the hits, and which of two equally near ones is
// kept, are those of the full walk.
void walkNearest(const btDbvtBroadphase& broadphase, const btVector3& from, NearestRay& walk,
                 std::vector<const btDbvtNode*>& stack) {
    const btScalar length = walk.m_lambda_max;
    btVector3 bounds[2];
    for (const btDbvt* set : {&broadphase.m_sets[0], &broadphase.m_sets[1]}) {
        if (!set->m_root) continue;
        stack.clear();
        stack.push_back(set->m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            // A little beyond the nearest hit, so that rounding never drops a tie.
            const btScalar reach = walk.result.m_closestHitFraction * length * btScalar(1.0001) + btScalar(1e-4);
            bounds[0] = node->volume.Mins();
            bounds[1] = node->volume.Maxs();
            btScalar entry = 1;
            if (!btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, reach)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            }
        }
    }
}

// A ray met by a capsule about its own y axis (a sphere: half height 0), exactly:
// the first entry into the union of its side and its two end balls. A ray that
// starts inside (or on) it does not report it, as for Bullet.
void NearestRay::hitRound(btCollisionObject* o, btScalar r, btScalar halfHeight) {
    const btTransform& t = o->getWorldTransform();
    const btVector3 a = t.invXform(fromT.getOrigin());
    const btVector3 d = t.invXform(toT.getOrigin()) - a;
    const btVector3 nearest(0, btClamped(a.y(), -halfHeight, halfHeight), 0);
    if ((a - nearest).length2() <= r * r) return;
    btScalar best = result.m_closestHitFraction;
    bool found = false;
    auto consider = [&](btScalar f) {
        if (f > btScalar(0) && f <= btScalar(1) && f < best) {
            best = f;
            found = true;
        }
    };
    const btScalar A = d.x() * d.x() + d.z() * d.z();  // the side, where the axis is within the ends
    if (A > btScalar(1e-12)) {
        const btScalar B = a.x() * d.x() + a.z() * d.z();
        const btScalar C = a.x() * a.x() + a.z() * a.z() - r * r;
        const btScalar disc = B * B - A * C;
        if (disc >= 0) {
            const btScalar f = (-B - btSqrt(disc)) / A;
            if (btFabs(a.y() + f * d.y()) <= halfHeight) consider(f);
        }
    }
    const btScalar dd = d.length2();
    for (const btScalar end : {-halfHeight, halfHeight}) {  // the balls
        const btVector3 m = a - btVector3(0, end, 0);
        const btScalar b = m.dot(d);
        const btScalar disc = b * b - dd * (m.length2() - r * r);
        if (disc >= 0) consider((-b - btSqrt(disc)) / dd);
    }
    if (!found) return;
    const btVector3 p = a + d * best;
    const btVector3 normal = (p - btVector3(0, btClamped(p.y(), -halfHeight, halfHeight), 0)).normalized();
    btCollisionWorld::LocalRayResult hit(o, nullptr, t.getBasis() * normal, best);
    result.addSingleResult(hit, true);
}

// Whether a sphere overlaps a box, sphere or capsule (other shapes: false). Cheap
// exact tests, so that a cast starting inside such a shape (a character's own
// capsule) never reaches Bullet's penetration solver.
bool sphereOverlaps(const btCollisionObject* o, const btVector3& centre, btScalar r) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btVector3 local = o->getWorldTransform().invXform(centre);
    const btScalar eps = btScalar(1e-4);
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar R = static_cast<const btSphereShape*>(shape)->getRadius();
        return local.length2() < (r + R - eps) * (r + R - eps);
    }
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 closest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                                btClamped(local.z(), -h.z(), h.z()));
        return (local - closest).length2() < (r - eps) * (r - eps);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        const int up = c->getUpAxis();
        btVector3 onAxis(0, 0, 0);
        onAxis[up] = btClamped(local[up], -c->getHalfHeight(), c->getHalfHeight());
        const btScalar R = c->getRadius();
        return (local - onAxis).length2() < (r + R - eps) * (r + R - eps);
    }
    default:
        return false;
    }
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    btScalar radius;
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f, btScalar r)
        : ClosestConvexResultCallback(from, to), filter(f), radius(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.accepts(proxy)) return false;
        return !sphereOverlaps(static_cast<const btCollisionObject*>(proxy->m_clientObject), m_convexFromWorld, radius);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet reports a shape that the sweep starts inside at fraction 0, with any normal.
        if (r.m_hitFraction <= kStartInsideFraction) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    const PhysicsWorld::Impl& impl;
    std::vector<ColliderHandle>& out;
    std::size_t first;
    OverlapCallback(const QueryFilter& f, const btCollisionObject* p, const PhysicsWorld::Impl& i,
                    std::vector<ColliderHandle>& o)
        : filter(f), probe(p), impl(i), out(o), first(o.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderHandle h = impl.handleOf(o);
        if (h && std::find(out.begin() + std::ptrdiff_t(first), out.end(), h) == out.end()) out.push_back(h);
        return 0;
    }
};

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    const int bits = a->getUserIndex2() | b->getUserIndex2();
    if (bits & kBitDynamic) return true;
    return (bits & kBitTrigger) && (bits & kBitMover);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&PairDispatcher::nearCallback);
}

bool PairDispatcher::resting(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex2() & kBitDynamic) return false;  // the simulation moves it
    const int i = o->getUserIndex();
    if (!slots || i < 0 || std::size_t(i) >= slots->size()) return false;
    // Moved after the previous step's pairs were processed, or during that step.
    return (*slots)[std::size_t(i)].posedAt + 1 < step;
}

void PairDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto& self = static_cast<const PairDispatcher&>(dispatcher);
    // A pair without an algorithm is new: its contacts were never computed.
    if (pair.m_algorithm && self.resting(pair.m_pProxy0) && self.resting(pair.m_pProxy1)) return;
    ++const_cast<PairDispatcher&>(self).tested;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PhysicsWorld::Impl::Impl() {
    dispatcher.slots = &slots;
    rayStack.reserve(64);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep (see rebuildObject); their bounds change only through setPose.
    world.setForceUpdateAllAabbs(false);
    // The broadphase's tree of resting objects is not re-balanced a little at every
    // step: that cost grows with their number (1 % of them per step), while the tree
    // built by insertion serves the queries as well (measured in bench/).
    broadphase.m_fupdates = 0;
}

void PhysicsWorld::Impl::wakeBodiesNear(btCollisionObject* o) {
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other->getUserIndex2() & kBitDynamic) other->activate(true);
            return true;
        }
    } wake;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, wake);
}

PhysicsWorld::Impl::~Impl() {
    for (ColliderSlot& s : slots) {
        if (s.inWorld) detach(s);
    }
}

ColliderSlot* PhysicsWorld::Impl::slot(ColliderHandle h) {
    if (h.index >= slots.size()) return nullptr;
    ColliderSlot& s = slots[h.index];
    return s.alive && s.generation == h.generation ? &s : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::slot(ColliderHandle h) const {
    return const_cast<Impl*>(this)->slot(h);
}

ColliderHandle PhysicsWorld::Impl::handleOf(const btCollisionObject* o) const {
    const int i = o->getUserIndex();
    if (i < 0 || std::size_t(i) >= slots.size()) return {};
    const ColliderSlot& s = slots[std::size_t(i)];
    if (!s.alive || s.object.get() != o) return {};
    return {std::uint32_t(i), s.generation};
}

void* PhysicsWorld::Impl::userOf(const btCollisionObject* o) const {
    const ColliderHandle h = handleOf(o);
    return h ? slots[h.index].user : nullptr;
}

void PhysicsWorld::Impl::refreshBits(ColliderSlot& s) {
    int bits = 0;
    if (s.trigger) bits |= kBitTrigger;
    if (s.kind != BodyKind::Static) bits |= kBitMover;
    if (s.kind == BodyKind::Dynamic) bits |= kBitDynamic;
    s.object->setUserIndex2(bits);
    int flags = s.object->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
}

void PhysicsWorld::Impl::attach(ColliderSlot& s) {
    if (s.inWorld || !s.enabled) return;
    membersChanged = true;
    ++version;
    const int group = int(1u << s.layer);
    if (auto* body = btRigidBody::upcast(s.object.get())) {
        world.addRigidBody(body, group, -1);
    } else {
        world.addCollisionObject(s.object.get(), group, -1);
    }
    s.inWorld = true;
    if (s.kind == BodyKind::Dynamic) ++dynamicInWorld;
    touchProxy(s.object.get());
}

void PhysicsWorld::Impl::detach(ColliderSlot& s) {
    if (!s.inWorld) return;
    membersChanged = true;
    ++version;
    touchProxy(s.object.get());
    world.removeCollisionObject(s.object.get());  // removes rigid bodies as such
    s.inWorld = false;
    if (s.kind == BodyKind::Dynamic) --dynamicInWorld;
}

void PhysicsWorld::Impl::rebuildObject(ColliderSlot& s, const btTransform& pose, int index) {
    s.object.reset();
    s.shape = makeShape(s.desc, s.kind, s.mesh);
    if (s.kind == BodyKind::Static) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        // Asleep, Bullet neither refreshes its bounds every step nor pairs it with
        // sleeping bodies; Bullet never wakes a static object.
        s.object->setActivationState(ISLAND_SLEEPING);
    } else {
        const float mass = s.kind == BodyKind::Dynamic ? s.mass : 0.f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (s.kind == BodyKind::Kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        s.object = std::move(body);
    }
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    s.object->setUserIndex(index);
    refreshBits(s);
}

int PhysicsWorld::Impl::addWatch(ColliderHandle owner) {
    std::size_t id = 0;
    while (id < watches.size() && watches[id].inUse) ++id;
    if (id == watches.size()) watches.emplace_back();
    watches[id] = RegionWatch{};
    watches[id].inUse = true;
    watches[id].owner = int(owner.index);
    return int(id);
}

void PhysicsWorld::Impl::removeWatch(int id) {
    RegionWatch& w = watches[std::size_t(id)];
    if (w.armed) --armedWatches;
    w = RegionWatch{};
}

void PhysicsWorld::Impl::armWatch(int id, const btVector3& lo, const btVector3& hi) {
    RegionWatch& w = watches[std::size_t(id)];
    if (!w.armed) ++armedWatches;
    w.lo = lo;
    w.hi = hi;
    w.armed = true;
}

void PhysicsWorld::Impl::disarmWatch(int id) {
    RegionWatch& w = watches[std::size_t(id)];
    if (!w.armed) return;
    w.armed = false;
    --armedWatches;
}

void PhysicsWorld::Impl::touchProxy(const btCollisionObject* o) {
    if (armedWatches == 0) return;
    const btBroadphaseProxy* p = o->getBroadphaseHandle();  // it is in the Bullet world
    for (std::size_t id = 0; id < watches.size(); ++id) {
        const RegionWatch& w = watches[id];
        if (w.armed && w.owner != o->getUserIndex() && TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, w.lo, w.hi))
            disarmWatch(int(id));
    }
}

void PhysicsWorld::Impl::touchMovingBodies(bool after) {
    if (armedWatches == 0) return;
    // After the step: those that were awake before it (one may have just fallen
    // asleep) and those it woke.
    if (after) {
        for (const btCollisionObject* b : awake) touchProxy(b);
    }
    awake.clear();
    const auto& bodies = world.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        const btRigidBody* b = bodies[i];
        if (!(b->getUserIndex2() & kBitDynamic) || !b->isActive()) continue;
        touchProxy(b);
        if (!after) awake.push_back(b);
    }
}

void PhysicsWorld::Impl::dropPairsOf(ColliderHandle h) {
    auto gone = [h](const TriggerPair& p) { return p.trigger == h || p.other == h; };
    for (const TriggerPair& p : pairs) {
        if (!gone(p)) continue;
        const ColliderSlot* t = slot(p.trigger);
        const ColliderSlot* o = slot(p.other);
        events.push_back({TriggerEvent::Kind::Leave, p.trigger, p.other, t ? t->user : nullptr, o ? o->user : nullptr});
    }
    std::erase_if(pairs, gone);
}

void PhysicsWorld::Impl::gatherTriggerPairs() {
    const int n = dispatcher.getNumManifolds();
    // A pair that ended took its manifold along; one that began was tested.
    if (!membersChanged && dispatcher.tested == 0 && n == gatheredManifolds) return;
    membersChanged = false;
    gatheredManifolds = n;
    scratch.clear();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool ta = (a->getUserIndex2() & kBitTrigger) != 0;
        const bool tb = (b->getUserIndex2() & kBitTrigger) != 0;
        if (!ta && !tb) continue;
        bool touching = false;
        for (int c = 0; c < m->getNumContacts() && !touching; ++c) touching = m->getContactPoint(c).getDistance() <= 0;
        if (!touching) continue;
        ColliderHandle ha = handleOf(a), hb = handleOf(b);
        if (!ha || !hb) continue;
        // The trigger side first; of two triggers, the lower index.
        if (!ta || (tb && hb.index < ha.index)) std::swap(ha, hb);
        scratch.push_back({ha, hb});
    }
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());

    auto emit = [this](TriggerEvent::Kind kind, const TriggerPair& p) {
        events.push_back({kind, p.trigger, p.other, slots[p.trigger.index].user, slots[p.other.index].user});
    };
    // Both lists are sorted: one walk finds the ended pairs, a second the new ones.
    std::size_t j = 0;
    for (const TriggerPair& p : pairs) {
        while (j < scratch.size() && scratch[j] < p) ++j;
        if (j == scratch.size() || scratch[j] != p) emit(TriggerEvent::Kind::Leave, p);
    }
    j = 0;
    for (const TriggerPair& p : scratch) {
        while (j < pairs.size() && pairs[j] < p) ++j;
        if (j == pairs.size() || pairs[j] != p) emit(TriggerEvent::Kind::Enter, p);
    }
    pairs.swap(scratch);
}

// ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderHandle PhysicsWorld::createCollider(const ColliderDesc& desc) {
    Impl& w = *impl_;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = std::uint32_t(w.slots.size());
        w.slots.emplace_back();
    }
    ColliderSlot& s = w.slots[index];
    s.alive = true;
    s.enabled = true;
    s.inWorld = false;
    s.trigger = desc.isTrigger;
    s.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    if (s.layer != desc.layer) log::warn("physics: layer {} is outside 0..31; layer {} is used", desc.layer, s.layer);
    s.kind = desc.body;
    s.mass = desc.mass;
    if (s.kind == BodyKind::Dynamic && !(s.mass > 0.f)) {
        log::warn("physics: dynamic body mass {} is not positive; 1 is used", s.mass);
        s.mass = 1.f;
    }
    s.user = desc.user;
    s.desc = desc.shape;
    const glm::vec3 p = finite(desc.position) ? desc.position : glm::vec3(0.f);
    w.rebuildObject(s, toBt(p, glm::normalize(desc.rotation)), int(index));
    w.attach(s);
    ++w.liveCount;
    return {index, s.generation};
}

void PhysicsWorld::destroyCollider(ColliderHandle h) {
    Impl& w = *impl_;
    ColliderSlot* s = w.slot(h);
    if (!s) return;
    w.dropPairsOf(h);
    w.detach(*s);
    s->object.reset();
    s->shape.reset();
    s->mesh.reset();
    s->desc = {};
    s->user = nullptr;
    s->alive = false;
    ++s->generation;
    if (s->generation == 0) s->generation = 1;
    w.freeSlots.push_back(h.index);
    --w.liveCount;
}

bool PhysicsWorld::contains(ColliderHandle h) const { return impl_->slot(h) != nullptr; }
std::size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

void PhysicsWorld::setPose(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || !finite(position)) return;
    const btTransform t = toBt(position, glm::normalize(rotation));
    btCollisionObject* o = s->object.get();
    ++impl_->version;
    if (s->inWorld) impl_->touchProxy(o);  // what a watch saw there has left
    o->setWorldTransform(t);
    s->posedAt = impl_->dispatcher.step;
    if (s->kind == BodyKind::Dynamic) {
        // A teleport: no velocity is derived from the jump.
        o->setInterpolationWorldTransform(t);
        o->activate(true);
    }
    if (s->inWorld) {
        impl_->world.updateSingleAabb(o);
        impl_->touchProxy(o);
        // A sleeping body that the moved collider now touches must take part again.
        if (s->kind != BodyKind::Dynamic && impl_->dynamicInWorld > 0) impl_->wakeBodiesNear(o);
    }
}

Pose PhysicsWorld::pose(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    if (!s) return {};
    const btTransform& t = s->object->getWorldTransform();
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

void PhysicsWorld::setEnabled(ColliderHandle h, bool enabled) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (enabled) {
        impl_->attach(*s);
    } else {
        impl_->dropPairsOf(h);
        impl_->detach(*s);
    }
}

bool PhysicsWorld::enabled(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    return s && s->enabled;
}

void PhysicsWorld::setLayer(ColliderHandle h, int layer) {
    ColliderSlot* s = impl_->slot(h);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (!s || s->layer == layer) return;
    // The broadphase group is read when an object is added: add it again.
    const bool in = s->inWorld;
    impl_->detach(*s);
    s->layer = layer;
    if (in) impl_->attach(*s);
}

int PhysicsWorld::layer(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    return s ? s->layer : 0;
}

void PhysicsWorld::setTrigger(ColliderHandle h, bool isTrigger) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || s->trigger == isTrigger) return;
    const bool in = s->inWorld;
    impl_->detach(*s);  // pairs are filtered on the trigger bit: let them be made anew
    s->trigger = isTrigger;
    impl_->refreshBits(*s);
    if (in) impl_->attach(*s);
}

bool PhysicsWorld::isTrigger(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    return s && s->trigger;
}

void PhysicsWorld::setShape(ColliderHandle h, const ShapeDesc& shape) {
    ColliderSlot* s = impl_->slot(h);
    if (!s) return;
    // Pair algorithms depend on the shape types: take the object out while it changes.
    const btTransform pose = s->object->getWorldTransform();
    const bool in = s->inWorld;
    impl_->detach(*s);
    s->desc = shape;
    impl_->rebuildObject(*s, pose, int(h.index));
    if (in) impl_->attach(*s);
}

void PhysicsWorld::setBody(ColliderHandle h, BodyKind kind, float mass) {
    ColliderSlot* s = impl_->slot(h);
    if (!s) return;
    if (kind == BodyKind::Dynamic && !(mass > 0.f)) {
        log::warn("physics: dynamic body mass {} is not positive; 1 is used", mass);
        mass = 1.f;
    }
    if (s->kind == kind && (kind != BodyKind::Dynamic || s->mass == mass)) return;
    if (s->kind == kind) {
        // A dynamic body whose mass alone changes.
        s->mass = mass;
        auto* body = btRigidBody::upcast(s->object.get());
        btVector3 inertia(0, 0, 0);
        s->shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        return;
    }
    const btTransform pose = s->object->getWorldTransform();
    const bool in = s->inWorld;
    impl_->detach(*s);
    s->kind = kind;
    s->mass = mass;
    impl_->rebuildObject(*s, pose, int(h.index));
    if (in) impl_->attach(*s);
}

BodyKind PhysicsWorld::bodyKind(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    return s ? s->kind : BodyKind::Static;
}

void PhysicsWorld::setUser(ColliderHandle h, void* user) {
    if (ColliderSlot* s = impl_->slot(h)) {
        s->user = user;
        ++impl_->version;
    }
}

void* PhysicsWorld::user(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    return s ? s->user : nullptr;
}

void PhysicsWorld::applyImpulse(ColliderHandle h, const glm::vec3& impulse, const glm::vec3& worldPoint) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || s->kind != BodyKind::Dynamic || !finite(impulse) || !finite(worldPoint)) return;
    auto* body = btRigidBody::upcast(s->object.get());
    body->activate(true);
    body->applyImpulse(toBt(impulse), toBt(worldPoint) - body->getCenterOfMassPosition());
}

void PhysicsWorld::applyForce(ColliderHandle h, const glm::vec3& force, const glm::vec3& worldPoint) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || s->kind != BodyKind::Dynamic || !finite(force) || !finite(worldPoint)) return;
    auto* body = btRigidBody::upcast(s->object.get());
    body->activate(true);
    body->applyForce(toBt(force), toBt(worldPoint) - body->getCenterOfMassPosition());
}

glm::vec3 PhysicsWorld::linearVelocity(ColliderHandle h) const {
    const ColliderSlot* s = impl_->slot(h);
    if (!s) return glm::vec3(0.f);
    if (auto* body = btRigidBody::upcast(s->object.get())) return toGlm(body->getLinearVelocity());
    return glm::vec3(0.f);
}

void PhysicsWorld::setLinearVelocity(ColliderHandle h, const glm::vec3& velocity) {
    ColliderSlot* s = impl_->slot(h);
    if (!s || s->kind != BodyKind::Dynamic || !finite(velocity)) return;
    auto* body = btRigidBody::upcast(s->object.get());
    body->activate(true);
    body->setLinearVelocity(toBt(velocity));
}

void PhysicsWorld::setGravity(const glm::vec3& g) { impl_->world.setGravity(toBt(g)); }
glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    ++impl_->dispatcher.step;
    ++impl_->version;
    impl_->dispatcher.tested = 0;
    if (impl_->dynamicInWorld > 0) {
        if (!impl_->simulating) {
            // Kinematic bodies moved during steps without simulation: no velocity
            // is derived from those moves.
            for (ColliderSlot& s : impl_->slots) {
                if (s.alive && s.object && s.kind == BodyKind::Kinematic)
                    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
            }
            impl_->simulating = true;
        }
        impl_->touchMovingBodies(false);  // where they were and where they go
        impl_->world.stepSimulation(dt, 0, dt);
        impl_->touchMovingBodies(true);
    } else {
        impl_->simulating = false;
        // Nothing to simulate: only the contacts that trigger pairs are read from.
        // Every bound is current (setPose refreshes it), so the walk over all
        // objects that a full step makes, static ones included, is skipped.
        impl_->world.computeOverlappingPairs();
        impl_->dispatcher.dispatchAllCollisionPairs(impl_->broadphase.getOverlappingPairCache(),
                                                    impl_->world.getDispatchInfo(), &impl_->dispatcher);
    }
    impl_->gatherTriggerPairs();
}

std::span<const TriggerEvent> PhysicsWorld::triggerEvents() const { return impl_->events; }
void PhysicsWorld::clearTriggerEvents() { impl_->events.clear(); }

std::optional<QueryHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers, ColliderHandle ignore) const {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.f) || !finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        return std::nullopt;
    }
    KeptRay& kept = impl_->lastRay;
    if (kept.version == impl_->version && kept.origin == origin && kept.direction == direction &&
        kept.maxDistance == maxDistance && kept.mask == mask.bits && kept.triggers == triggers && kept.ignore == ignore) {
        return kept.hit;
    }
    kept = {impl_->version, origin, direction, maxDistance, mask.bits, triggers, ignore, std::nullopt};
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const glm::vec3 dir = direction / len;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * dist);
    RayCallback cb(from, to, {mask.bits, triggers == QueryTriggers::Collide, impl_->objectOf(ignore)});
    NearestRay walk(from, to, cb);
    walkNearest(impl_->broadphase, from, walk, impl_->rayStack);
    if (!cb.hasHit()) return std::nullopt;
    QueryHit hit;
    hit.collider = impl_->handleOf(cb.m_collisionObject);
    hit.user = impl_->userOf(cb.m_collisionObject);
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    hit.distance = float(cb.m_closestHitFraction) * dist;
    kept.hit = hit;
    return hit;
}

std::optional<QueryHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers,
                                                   ColliderHandle ignore) const {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.f) || !(radius > 0.f) || !finite(origin) || !finite(direction) ||
        std::isnan(maxDistance)) {
        return std::nullopt;
    }
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const glm::vec3 dir = direction / len;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * dist));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), {mask.bits, triggers == QueryTriggers::Collide, impl_->objectOf(ignore)},
                     radius);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    QueryHit hit;
    hit.collider = impl_->handleOf(cb.m_hitCollisionObject);
    hit.user = impl_->userOf(cb.m_hitCollisionObject);
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    hit.distance = float(cb.m_closestHitFraction) * dist;
    return hit;
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<ColliderHandle>& out,
                                        LayerMask mask, QueryTriggers triggers) const {
    if (!(radius > 0.f) || !finite(center)) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb({mask.bits, triggers == QueryTriggers::Collide, nullptr}, &probe, *impl_, out);
    impl_->world.contactTest(&probe, cb);
    std::sort(out.begin() + std::ptrdiff_t(cb.first), out.end());  // broadphase order is not stable
    return out.size() - cb.first;
}

std::size_t PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                     std::vector<ColliderHandle>& out, LayerMask mask, QueryTriggers triggers) const {
    if (!finite(center) || !finite(halfExtents)) return 0;
    btBoxShape box(toBt(glm::max(halfExtents, glm::vec3(kMinExtent))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(toBt(center, glm::normalize(rotation)));
    OverlapCallback cb({mask.bits, triggers == QueryTriggers::Collide, nullptr}, &probe, *impl_, out);
    impl_->world.contactTest(&probe, cb);
    std::sort(out.begin() + std::ptrdiff_t(cb.first), out.end());  // broadphase order is not stable
    return out.size() - cb.first;
}

}  // namespace nh
