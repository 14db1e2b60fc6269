// The frame tick at scale: 10,000 components whose per-frame method is called by
// Ulti's frame tick, against a plain loop of virtual calls over the same
// components; the same with the routine Ulti builds run on the routine scheduler
// (the way the tick went before it had a list of its own); and the heap
// allocations of a steady frame (counted by replacing the global operator new in
// this file; the aim is none).
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/Ulti.h"

#include "bench/AllocationCounter.h"
#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// What every ticked component here does a frame: one step of work, reached by the
// tick through MyUpdate (not virtual, as in the game's users of the tick) and by
// the plain loop through a virtual call. Work has several overriders and is
// called through the base, so the compiler cannot turn it into a direct call:
// the plain loop pays a true virtual call.
class Counter : public nh::Component {
public:
    long long counter = 0;
    void MyUpdate() { ++counter; }
    virtual void Work() = 0;
};

class Ticked : public Counter {
public:
    void Work() override { ++counter; }
    void onStart() override {
        game::Ulti::StartTick(*this, [this] { MyUpdate(); });
    }
};

// The routine that Ulti builds, bound to the object and run on the scheduler.
class RoutineTicked : public Counter {
public:
    void Work() override { ++counter; }
    void onStart() override {
        auto routine = game::Ulti::_EmulateUpdate([this] { MyUpdate(); }, *this);
        world().system<nh::RoutineScheduler>().start(*this, nh::bindToObject(object(), std::move(routine)));
    }
};

// Not driven by a tick (for the plain loop).
class Plain : public Counter {
public:
    void Work() override { ++counter; }
};

constexpr int kComponents = 10000;

void fill(nh::World& world, int n, bool ticked, std::vector<Counter*>* plain = nullptr) {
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
    std::vector<Counter*> plain;
    fill(world, kComponents, false, &plain);
    for (auto _ : state) {
        for (Counter* p : plain) p->Work();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// The goal in one figure: a frame of 10,000 ticked components against a plain
// loop of virtual calls over the same components, both timed in turns in one run
// (medians of the rounds), so that the ratio holds on a busy machine.
template <typename T>
void tickAgainstPlainCall(benchmark::State& state) {
    nh::World world;
    std::vector<Counter*> ticked;
    for (int i = 0; i < kComponents; ++i) ticked.push_back(&world.createObject("Ticker").addComponent<T>());
    world.runFrames(3);
    std::vector<double> tickNs, plainNs;
    for (auto _ : state) {
        auto t0 = nh::bench::cpuNanos();
        world.stepFrame();
        auto t1 = nh::bench::cpuNanos();
        for (Counter* t : ticked) t->Work();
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
void BM_TickAgainstPlainCall(benchmark::State& state) { tickAgainstPlainCall<Ticked>(state); }
BENCHMARK(BM_TickAgainstPlainCall)->Unit(benchmark::kMicrosecond)->Iterations(2000);
void BM_RoutineTickAgainstPlainCall(benchmark::State& state) { tickAgainstPlainCall<RoutineTicked>(state); }
BENCHMARK(BM_RoutineTickAgainstPlainCall)->Unit(benchmark::kMicrosecond)->Iterations(2000);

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

// Tearing down a world of ticking roots (the end of a test, quitting, a scene of
// many loose objects): the time of the world's destructor per root.
void BM_TeardownOfRoots(benchmark::State& state) {
    const int n = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        auto world = std::make_unique<nh::World>();
        fill(*world, n, true);
        const auto t0 = nh::bench::cpuNanos();
        world.reset();
        const double ns = nh::bench::cpuNanos() - t0;
        total += ns;
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["per_root_ns"] = total / double(state.iterations()) / double(n);
}
BENCHMARK(BM_TeardownOfRoots)->Arg(1000)->Arg(10000)->ArgName("roots")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
