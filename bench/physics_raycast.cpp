// Ray casts against a level of 300 static boxes: the interaction ray and the
// clown's sight lines cast a few of these per frame; 1,000 is a generous frame's worth.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include "bench/Rounds.h"

#include <benchmark/benchmark.h>


#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBoxes = 300;
constexpr int kRays = 1000;
constexpr float kRayLength = 20.f;

struct Placement {
    glm::vec3 position;
    glm::vec3 half;
    glm::quat rotation;
    int layer;
};

// Boxes on a 60 x 60 m floor: walls, furniture and clutter of varied sizes, every
// tenth on the interactive layer 21.
std::vector<Placement> level() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-30.f, 30.f), size(0.2f, 3.f), turn(0.f, 6.2831853f);
    std::vector<Placement> out;
    for (int i = 0; i < kBoxes; ++i) {
        const glm::vec3 half{size(rng) * 0.5f, size(rng) * 0.5f, size(rng) * 0.5f};
        out.push_back({{pos(rng), half.y, pos(rng)}, half, glm::angleAxis(turn(rng), glm::vec3(0, 1, 0)),
                       i % 10 == 0 ? 21 : 0});
    }
    return out;
}

struct Ray {
    glm::vec3 origin, direction;
};

std::vector<Ray> rays() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-30.f, 30.f), height(0.2f, 2.f), turn(0.f, 6.2831853f), pitch(-0.3f, 0.3f);
    std::vector<Ray> out;
    for (int i = 0; i < kRays; ++i) {
        const float a = turn(rng), p = pitch(rng);
        out.push_back({{pos(rng), height(rng), pos(rng)}, {std::cos(a) * std::cos(p), std::sin(p), std::sin(a) * std::cos(p)}});
    }
    return out;
}

void BM_Raycast1000AgainstBoxes(benchmark::State& state) {
    nh::PhysicsWorld world;
    for (const Placement& b : level()) {
        nh::ColliderDesc d;
        d.shape = nh::ShapeDesc::box(b.half);
        d.position = b.position;
        d.rotation = b.rotation;
        d.layer = b.layer;
        world.createCollider(d);
    }
    const std::vector<Ray> rs = rays();
    const nh::LayerMask mask = state.range(0) ? nh::LayerMask::of({21}) : nh::LayerMask::everything();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rs) hits += world.raycast(r.origin, r.direction, kRayLength, mask).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
    state.counters["per_ray_us"] =
        benchmark::Counter(double(kRays), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Raycast1000AgainstBoxes)->Arg(0)->Arg(1)->ArgName("interactive_only")->Unit(benchmark::kMicrosecond);

// Bare Bullet with the same boxes: a collision world on a DBVT broadphase and its
// closest-hit ray test, the floor our ray casts are measured against.
struct RawBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    explicit RawBullet(const std::vector<Placement>& boxes) {
        for (const Placement& b : boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                                             btVector3(b.position.x, b.position.y, b.position.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
    }
    bool raycast(const Ray& r, float length) {
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const glm::vec3 e = r.origin + r.direction * length;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        return cb.hasHit();
    }
};

// The goal in one figure: our ray cast against bare Bullet on the same 300 boxes,
// timed in turns in one run.
void BM_RaycastAgainstRawBullet(benchmark::State& state) {
    const std::vector<Placement> boxes = level();
    nh::PhysicsWorld world;
    for (const Placement& b : boxes) {
        nh::ColliderDesc d;
        d.shape = nh::ShapeDesc::box(b.half);
        d.position = b.position;
        d.rotation = b.rotation;
        d.layer = b.layer;
        world.createCollider(d);
    }
    RawBullet raw(boxes);
    const std::vector<Ray> rs = rays();
    std::vector<double> ours, bare;
    int hits = 0;
    benchmark::DoNotOptimize(&hits);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hits);
        const auto t0 = nh::bench::cpuNanos();
        for (const Ray& r : rs) hits += world.raycast(r.origin, r.direction, kRayLength).has_value();
        const auto t1 = nh::bench::cpuNanos();
        for (const Ray& r : rs) hits += raw.raycast(r, kRayLength);
        const auto t2 = nh::bench::cpuNanos();
        ours.push_back((t1 - t0) / kRays);
        bare.push_back((t2 - t1) / kRays);
    }
    const double o = nh::bench::median(ours), b = nh::bench::median(bare);
    state.counters["ours_ns"] = o;
    state.counters["bullet_ns"] = b;
    state.counters["speedup"] = o > 0 ? b / o : 0.0;
    // Bullet's convex cast stops within about 1 cm of a box (a squared-distance
    // tolerance of 1e-4), so rays that graze an edge by less may differ; the exact
    // test is the one to trust there.
    int differ = 0;
    for (const Ray& r : rs) differ += world.raycast(r.origin, r.direction, kRayLength).has_value() != raw.raycast(r, kRayLength);
    state.counters["rays_hit_differently"] = differ;
}
BENCHMARK(BM_RaycastAgainstRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same through the components and the query facade that game code uses.
void BM_Raycast1000ThroughTheFacade(benchmark::State& state) {
    nh::World world;
    for (const Placement& b : level()) {
        nh::SceneObject& o = world.createObject("Box");
        o.transform().setPositionAndRotation(b.position, b.rotation);
        o.setLayer(b.layer);
        o.addComponent<nh::BoxCollider>().size = b.half * 2.f;
    }
    world.stepFrame();
    const std::vector<Ray> rs = rays();
    int hits = 0;
    nh::RaycastHit hit;
    for (auto _ : state) {
        for (const Ray& r : rs) hits += nh::Physics::Raycast(r.origin, r.direction, hit, kRayLength);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_ray_us"] =
        benchmark::Counter(double(kRays), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Raycast1000ThroughTheFacade)->Unit(benchmark::kMicrosecond);

// The first-person ground probe: a sphere of the capsule's radius cast down from
// the capsule's centre, which lies inside the player's own capsule.
void BM_SphereCastToTheGround(benchmark::State& state) {
    nh::PhysicsWorld world;
    nh::ColliderDesc floor;
    floor.shape = nh::ShapeDesc::box({32, 0.5f, 32});
    floor.position = {0, -0.5f, 0};
    world.createCollider(floor);
    nh::ColliderDesc player;
    player.shape = nh::ShapeDesc::capsule(0.5f, 2.f);
    player.position = {0, 1.08f, 0};
    player.body = nh::BodyKind::Kinematic;
    world.createCollider(player);
    int hits = 0;
    for (auto _ : state) {
        hits += world.sphereCast({0, 1.08f, 0}, 0.5f, {0, -1, 0}, 1.f, nh::LayerMask::everything(),
                                 nh::QueryTriggers::Ignore)
                    .has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereCastToTheGround)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
