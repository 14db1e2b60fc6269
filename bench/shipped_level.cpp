// One headless frame of the shipped level, "scene1", with the player standing in
// the entry and the clown patrolling (the first one comes after 60 s): its time,
// and the heap allocations of a steady frame (counted by replacing the global
// operator new in this file).
#include "app/AllTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"

#include "bench/AllocationCounter.h"
#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>


namespace {

struct Level {
    nh::World world;
    bool loaded = false;
    Level() {
        nh::log::setConsoleOutput(false);
        nh::content::registerAllTypes();
        game::ResetAllStatics();
        world.makeCurrent();
        auto& loader = nh::content::SceneLoader::of(world);
        loader.setRegistry(nh::content::Registry::global());
        loaded = loader.loadScene("scene1");
        world.runFor(65.0);  // past the opening fades and the first clown's arrival
    }
};

void BM_ShippedLevelFrame(benchmark::State& state) {
    Level level;
    if (!level.loaded) {
        state.SkipWithError("scene1 did not load");
        return;
    }
    long long frames = 0;
    const long long before = nh::bench::allocations.load();
    nh::bench::traceAllocations(true);
    for (auto _ : state) {
        level.world.stepFrame();
        ++frames;
    }
    nh::bench::traceAllocations(false);
    state.counters["allocs_per_frame"] = frames ? double(nh::bench::allocations.load() - before) / double(frames) : 0.0;
    state.counters["objects"] = double(level.world.objectCount());
}
BENCHMARK(BM_ShippedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Static blocks that never move, in a grid under the level (out of everyone's way),
// below one parent so that they can be switched off and on together.
nh::SceneObject& addBlocks(nh::World& world, int count) {
    nh::SceneObject& parent = world.createObject("Blocks");
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        nh::SceneObject& b = world.createObject("Block");
        b.setParent(&parent, false);
        b.transform().setPosition({float(i % side) * 2.f - float(side), -40.f, float(i / side) * 2.f - float(side)});
        b.addComponent<nh::BoxCollider>().size = {1, 1, 1};
    }
    return parent;
}

// The level's frame with and without extra static blocks, in rounds of frames that
// take turns, so that both sides see the same machine.
void BM_ShippedLevelStaticBlocks(benchmark::State& state) {
    Level level;
    if (!level.loaded) {
        state.SkipWithError("scene1 did not load");
        return;
    }
    nh::SceneObject& blocks = addBlocks(level.world, int(state.range(0)));
    std::vector<double> without, with;
    constexpr int kFrames = 30;
    for (auto _ : state) {
        for (bool on : {false, true}) {
            blocks.setActive(on);
            level.world.runFrames(10);  // past the broadphase's settling of the blocks
            const auto t0 = nh::bench::cpuNanos();
            level.world.runFrames(kFrames);
            const double us = (nh::bench::cpuNanos() - t0) / 1000.0;
            (on ? with : without).push_back(us / kFrames);
        }
    }
    const double a = nh::bench::median(without), b = nh::bench::median(with);
    state.counters["frame_us"] = a;
    state.counters["with_blocks_us"] = b;
    state.counters["added_share"] = a > 0 ? (b - a) / a : 0.0;
    state.counters["per_block_ns"] = state.range(0) ? (b - a) * 1000.0 / double(state.range(0)) : 0.0;
}
BENCHMARK(BM_ShippedLevelStaticBlocks)->Arg(2624)->ArgName("blocks")->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
