// One frame of a level: 300 static boxes, a few trigger volumes, a player walking
// with a character controller (gravity, a sphere cast to the ground, an interaction
// ray each frame) and a clown navigating between two far points on the navmesh.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Walks in a slow circle like the first-person player: stick to the ground,
// gravity in the air, the move projected on the ground found by a sphere cast.
class Walker : public nh::Component {
public:
    nh::CharacterController* cc = nullptr;
    float fall = 0.f;
    float angle = 0.f;
    void onFixedUpdate() override {
        const float dt = world().time().deltaTime();
        angle += 0.4f * dt;
        glm::vec3 dir{std::cos(angle), 0.f, std::sin(angle)};
        nh::RaycastHit ground;
        if (nh::Physics::SphereCast(transform().position(), cc->radius, {0, -1, 0}, ground, cc->height / 2.f,
                                    nh::LayerMask::everything(), nh::QueryTriggers::Ignore)) {
            dir = glm::normalize(dir - ground.normal * glm::dot(dir, ground.normal));
        }
        fall = cc->isGrounded() ? -10.f : fall + nh::Physics::gravity().y * 2.f * dt;
        cc->Move(glm::vec3(dir.x * 4.f, fall, dir.z * 4.f) * dt);
    }
    void onUpdate() override {
        nh::RaycastHit hit;
        benchmark::DoNotOptimize(nh::Physics::Raycast(transform().position() + glm::vec3(0, 0.6f, 0),
                                                      transform().forward(), hit, 1.5f, nh::LayerMask::of({21})));
    }
};

// Goes back and forth between two corners of the level.
class Patrol : public nh::Component {
public:
    nh::NavMeshAgent* agent = nullptr;
    bool there = false;
    void onUpdate() override {
        if (agent->hasPath() || agent->pathPending()) return;
        there = !there;
        agent->SetDestination(there ? glm::vec3(25, 0, 25) : glm::vec3(-25, 0, -25));
    }
};

struct Level {
    nh::World world;
    nh::SceneObject* player = nullptr;
    nh::NavMeshAgent* agent = nullptr;

    Level() {
        nh::log::setConsoleOutput(false);
        nh::SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<nh::BoxCollider>().size = {64, 1, 64};
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> pos(-30.f, 30.f), size(0.3f, 2.5f), turn(0.f, 360.f);
        for (int i = 0; i < 300; ++i) {
            nh::SceneObject& o = world.createObject("Box");
            const glm::vec3 s{size(rng), size(rng), size(rng)};
            glm::vec3 p{pos(rng), s.y / 2.f, pos(rng)};
            if (glm::length(glm::vec2(p.x, p.z)) < 12.f) p.x += 24.f;  // keep the player's round clear
            o.transform().setPositionAndRotation(p, glm::angleAxis(glm::radians(turn(rng)), glm::vec3(0, 1, 0)));
            o.setLayer(i % 10 == 0 ? 21 : 0);
            o.addComponent<nh::BoxCollider>().size = s;
        }
        for (int i = 0; i < 8; ++i) {
            nh::SceneObject& t = world.createObject("Volume");
            t.transform().setPosition({10.f * std::cos(float(i)), 1.f, 10.f * std::sin(float(i))});
            auto& box = t.addComponent<nh::BoxCollider>();
            box.size = {2, 2, 2};
            box.isTrigger = true;
        }
        player = &world.createObject("Player");
        player->transform().setPosition({10, 1.1f, 0});
        player->setLayer(9);
        auto& cc = player->addComponent<nh::CharacterController>();
        player->addComponent<Walker>().cc = &cc;

        world.system<nh::NavMesh>().Build();
        nh::SceneObject& clown = world.createObject("Clown");
        clown.transform().setPosition({-25, 0, -25});
        agent = &clown.addComponent<nh::NavMeshAgent>();
        clown.addComponent<Patrol>().agent = agent;
        world.runFrames(10);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.world.stepFrame();
    state.counters["fixed_steps_per_frame"] = 50.0 / 60.0;  // 0.02 s steps in 1/60 s frames
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Bringing the level's 310 colliders up to date with their objects, which every
// fixed step does (and the first query of a frame without one).
void BM_LevelColliderSync(benchmark::State& state) {
    Level level;
    auto& physics = level.world.system<nh::PhysicsSystem>();
    for (auto _ : state) physics.syncTransforms();
    state.counters["colliders"] = double(physics.activeColliderCount());
}
BENCHMARK(BM_LevelColliderSync)->Unit(benchmark::kMicrosecond);

// The navmesh build of the same level, which a level pays once when it loads.
void BM_LevelNavMeshBuild(benchmark::State& state) {
    Level level;
    for (auto _ : state) benchmark::DoNotOptimize(level.world.system<nh::NavMesh>().Build());
}
BENCHMARK(BM_LevelNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
