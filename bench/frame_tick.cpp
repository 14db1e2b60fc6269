// The frame tick at scale: 10,000 components whose per-frame method is called by
// the routine that Ulti builds, against a plain loop of virtual calls over the same
// components, and the heap allocations of a steady frame (counted by replacing the
// global operator new in this file; the aim is none).
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/Ulti.h"

#include "bench/AllocationCounter.h"
#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Ticked : public nh::Component {
public:
    long long counter = 0;
    virtual void MyUpdate() { ++counter; }
    void onStart() override {
        game::Ulti::StartTick(*this, [this] { MyUpdate(); });
    }
};

// The same method, not driven by a tick (for the plain loop).
class Plain : public nh::Component {
public:
    long long counter = 0;
    virtual void MyUpdate() { ++counter; }
};

constexpr int kComponents = 10000;

void fill(nh::World& world, int n, bool ticked, std::vector<Plain*>* plain = nullptr) {
    for (int i = 0; i < n; ++i) {
        nh::SceneObject& o = world.createObject("Ticker");
        if (ticked) {
            o.addComponent<Ticked>();
        } else {
            Plain& p = o.addComponent<Plain>();
            if (plain) plain->push_back(&p);
        }
    }
    world.runFrames(3);  // past the start and the ticks' first steps
}

void BM_EmptyFrame(benchmark::State& state) {
    nh::World world;
    fill(world, kComponents, false);
    for (auto _ : state) world.stepFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameTick(benchmark::State& state) {
    nh::World world;
    fill(world, kComponents, true);
    for (auto _ : state) world.stepFrame();
    state.counters["calls_per_frame"] = benchmark::Counter(kComponents);
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    nh::World world;
    std::vector<Plain*> plain;
    fill(world, kComponents, false, &plain);
    for (auto _ : state) {
        for (Plain* p : plain) p->MyUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// The goal in one figure: a frame of 10,000 ticked components against a plain
// loop of virtual calls over the same components, both timed in turns in one run
// (medians of the rounds), so that the ratio holds on a busy machine.
void BM_TickAgainstPlainCall(benchmark::State& state) {
    nh::World world;
    std::vector<Ticked*> ticked;
    for (int i = 0; i < kComponents; ++i) ticked.push_back(&world.createObject("Ticker").addComponent<Ticked>());
    world.runFrames(3);
    std::vector<double> tickNs, plainNs;
    for (auto _ : state) {
        auto t0 = nh::bench::cpuNanos();
        world.stepFrame();
        auto t1 = nh::bench::cpuNanos();
        for (Ticked* t : ticked) t->MyUpdate();
        benchmark::ClobberMemory();
        auto t2 = nh::bench::cpuNanos();
        tickNs.push_back((t1 - t0) / kComponents);
        plainNs.push_back((t2 - t1) / kComponents);
    }
    const double tick = nh::bench::median(tickNs), plain = nh::bench::median(plainNs);
    state.counters["tick_ns"] = tick;
    state.counters["plain_call_ns"] = plain;
    state.counters["ratio"] = plain > 0 ? tick / plain : 0.0;
}
BENCHMARK(BM_TickAgainstPlainCall)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Allocations per steady frame with 10,000 ticking components.
void BM_FrameTickAllocations(benchmark::State& state) {
    nh::World world;
    fill(world, kComponents, true);
    world.runFrames(10);
    long long frames = 0;
    const long long before = nh::bench::allocations.load();
    for (auto _ : state) {
        world.stepFrame();
        ++frames;
    }
    const long long allocations = nh::bench::allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_FrameTickAllocations)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
