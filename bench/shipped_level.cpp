// One headless frame of the shipped level, "scene1", with the player standing in
// the entry and the clown patrolling (the first one comes after 60 s): its time,
// and the heap allocations of a steady frame (counted by replacing the global
// operator new in this file).
#include "app/AllTypes.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gAllocations{0};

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
    const long long before = gAllocations.load();
    for (auto _ : state) {
        level.world.stepFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(gAllocations.load() - before) / double(frames) : 0.0;
    state.counters["objects"] = double(level.world.objectCount());
}
BENCHMARK(BM_ShippedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
// Every operator new above takes its memory from malloc, so free is the match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
