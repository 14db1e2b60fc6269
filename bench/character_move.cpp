// One move of the player's capsule (0.3 m radius, 1.8 m) per fixed step, as the
// first-person controller makes them: on open floor (one attempt), pressed along a
// wall (the lifted move is held up, so the plain one is made too) and into a
// doorway under a 2.1 m lintel with a 0.2 m threshold (up to three attempts).
#include "engine/physics/CharacterMover.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.02f;

void solid(nh::PhysicsWorld& w, const glm::vec3& lo, const glm::vec3& hi) {
    nh::ColliderDesc d;
    d.shape = nh::ShapeDesc::box((hi - lo) * 0.5f);
    d.position = (lo + hi) * 0.5f;
    w.createCollider(d);
}

enum Course { OpenFloor, AlongAWall, IntoADoorway };

void BM_CharacterMove(benchmark::State& state) {
    nh::PhysicsWorld w;
    solid(w, {-50, -1, -50}, {50, 0, 50});
    const auto course = Course(state.range(0));
    if (course == AlongAWall) solid(w, {-50, 0, 0.3f}, {50, 3, 0.5f});
    if (course == IntoADoorway) {
        solid(w, {-5, 0, 1}, {-0.45f, 3, 1.2f});
        solid(w, {0.45f, 0, 1}, {5, 3, 1.2f});
        solid(w, {-0.45f, 2.1f, 1}, {0.45f, 3, 1.2f});
        solid(w, {-0.45f, 0, 1}, {0.45f, 0.2f, 1.2f});
    }
    nh::CharacterSettings s;
    s.radius = 0.3f;
    s.height = 1.8f;
    s.center = {0, 0.9f, 0};
    // Along the wall the capsule walks at 45 degrees into it and slides.
    const glm::vec3 velocity = course == AlongAWall ? glm::vec3(1.77f, -1, 1.77f) : glm::vec3(0, -1, 2.5f);
    nh::CharacterMover mover(w, s, {0, 0.08f, 0});
    mover.move({0, -0.01f, 0}, kStep);
    int moves = 0;
    for (auto _ : state) {
        mover.move(velocity * kStep, kStep);
        if (++moves == 100) {  // back to the start every 2 s of walking
            state.PauseTiming();
            mover.setPosition({0, 0.08f, 0});
            mover.move({0, -0.01f, 0}, kStep);
            moves = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CharacterMove)->Arg(OpenFloor)->Arg(AlongAWall)->Arg(IntoADoorway)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
