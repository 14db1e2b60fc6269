// One headless frame of the shipped level, "scene1", with the player standing in
// the entry and the clown patrolling (the first one comes after 60 s): its time,
// and the heap allocations of a steady frame (counted by replacing the global
// operator new in this file).
#include "app/AllTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>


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
    for (auto _ : state) {
        level.world.stepFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(nh::bench::allocations.load() - before) / double(frames) : 0.0;
    state.counters["objects"] = double(level.world.objectCount());
}
BENCHMARK(BM_ShippedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
