#pragma once
// The Bullet side of PhysicsWorld, shared by PhysicsWorld.cpp and CharacterMover.cpp.
// Nothing outside engine/physics includes this header (its tests compare with Bullet through it).
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

namespace nh {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

// Sweeps that meet a shape at no distance at all started inside it; they are not hits.
inline constexpr btScalar kStartInsideFraction = btScalar(1e-6);

// Bits kept in each Bullet object's user index 2, read by the pair filter.
enum ObjectBits : int { kBitTrigger = 1, kBitMover = 2, kBitDynamic = 4 };

struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderSlot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool inWorld = false;
    bool trigger = false;
    int layer = 0;
    BodyKind kind = BodyKind::Static;
    float mass = 1.f;
    std::uint64_t posedAt = 0;  // the step during (or after) which setPose last moved it
    void* user = nullptr;
    ShapeDesc desc;  // kept to rebuild the shape when the body kind changes
    // Teardown order: the object refers to the shape, the shape to the mesh data.
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

// Pairs that the broadphase keeps: those that need contacts for the dynamics, and
// trigger pairs with something that moves. Two static things never pair, so a
// trigger volume resting against a wall reports nothing.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The world's dispatcher. A pair of colliders that neither the simulation nor
// setPose moved since the previous step keeps its contacts as they were: nothing
// of it can have changed, and a closed door's trigger dome against the walls around
// it would otherwise be tested again at every step.
struct PairDispatcher : btCollisionDispatcher {
    explicit PairDispatcher(btCollisionConfiguration* config);

    const std::vector<ColliderSlot>* slots = nullptr;  // the world's
    std::uint64_t step = 0;                            // steps begun
    int tested = 0;                                    // pairs tested in this step

    bool resting(const btBroadphaseProxy* proxy) const;
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

// A box of space that a kept query result depends on (a resting character's last
// move): a collider that enters, leaves, moves or changes within it, or a body the
// simulation moves there, marks it touched. Its owner's own changes do not count.
struct RegionWatch {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    int owner = -1;  // the slot of the collider it serves
    bool inUse = false;
    bool armed = false;  // has a region; a touch disarms it
};

// The last ray cast and what it met. Scripts often cast the very same ray in one
// frame (from the camera, to see what the player looks at); while the world is as
// it was (the same version), the same ray meets the same thing.
struct KeptRay {
    std::uint64_t version = 0;  // 0: none kept
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f};
    float maxDistance = 0.f;
    std::uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Collide;
    ColliderHandle ignore;
    std::optional<QueryHit> hit;
};

struct TriggerPair {
    ColliderHandle trigger;
    ColliderHandle other;
    auto operator<=>(const TriggerPair&) const = default;
};

// A query's view of the world: layer mask, trigger option, one collider to skip.
struct QueryFilter {
    std::uint32_t mask = 0xFFFFFFFFu;  // LayerMask bits
    bool hitTriggers = true;
    const btCollisionObject* ignore = nullptr;

    bool accepts(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        if ((std::uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return true;
    }
};

// Bullet's contact and pair-algorithm pools start at 4,096 entries each (4.4 MB for
// every world); a level keeps far fewer pairs, and Bullet allocates beyond a full pool.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    // Creation order; members are destroyed in reverse, the world first.
    PairFilter filter;
    btDefaultCollisionConfiguration config{collisionPools()};
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderSlot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    std::size_t dynamicInWorld = 0;  // dynamic bodies in the Bullet world: a step simulates only with some
    bool simulating = false;         // the last step simulated
    // Whether a collider joined or left the Bullet world since the trigger pairs were
    // last gathered, and the number of contact manifolds then: with neither changed
    // and no pair tested again, the trigger pairs are those of the last step.
    bool membersChanged = true;
    int gatheredManifolds = -1;
    std::vector<TriggerPair> pairs;    // current trigger overlaps, sorted
    std::vector<TriggerPair> scratch;  // next step's overlaps while they are gathered
    std::vector<TriggerEvent> events;
    // Bumped by every change a query could see: a collider joining or leaving the
    // world, a pose, a user, a step.
    std::uint64_t version = 1;
    KeptRay lastRay;
    std::vector<RegionWatch> watches;  // by id; a free one is not in use
    int armedWatches = 0;
    std::vector<const btCollisionObject*> awake;  // dynamic bodies awake before the step under way
    std::vector<const btDbvtNode*> rayStack;      // the ray walk's branches still to visit

    Impl();
    ~Impl();

    ColliderSlot* slot(ColliderHandle h);
    const ColliderSlot* slot(ColliderHandle h) const;
    ColliderHandle handleOf(const btCollisionObject* o) const;
    void* userOf(const btCollisionObject* o) const;

    void attach(ColliderSlot& s);
    void detach(ColliderSlot& s);
    // Makes a new Bullet object for the slot's shape and kind; the slot must be detached.
    void rebuildObject(ColliderSlot& s, const btTransform& pose, int index);
    void refreshBits(ColliderSlot& s);
    void dropPairsOf(ColliderHandle h);  // queues Leave events
    void wakeBodiesNear(btCollisionObject* o);
    void gatherTriggerPairs();

    int addWatch(ColliderHandle owner);
    void removeWatch(int id);
    void armWatch(int id, const btVector3& lo, const btVector3& hi);
    void disarmWatch(int id);
    bool watchArmed(int id) const { return watches[std::size_t(id)].armed; }
    // Disarms the watches whose region meets the broadphase bounds of o (an object in
    // the Bullet world), unless o owns them.
    void touchProxy(const btCollisionObject* o);
    void touchMovingBodies(bool after);           // dynamic bodies a simulated step moves

    btCollisionObject* objectOf(ColliderHandle h) const {
        const ColliderSlot* s = slot(h);
        return s ? s->object.get() : nullptr;
    }
};

}  // namespace nh
