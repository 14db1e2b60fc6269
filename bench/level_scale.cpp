// How the shipped level's headless frame grows: "scene1" with 1 to 64 clowns (copies
// of the level's clown template placed at its clown slots and its waypoints) and 0
// to 10,000 extra static colliders (blocks in a grid under the floor). Each case is
// a Google Benchmark row; a matrix of the frame times follows at the end.
#include "app/AllTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"
#include "game/story/SpawnClown.h"

#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

// Both lists feed the benchmark's argument product and the matrix printed by main, so a value
// added here brings a new row or column in both. The map, keyed by clowns then statics, carries
// each case's median out of the benchmark function; a repeated case overwrites its earlier figure.
const std::vector<long> kClowns{1, 4, 16, 64};
const std::vector<long> kStatics{0, 1000, 10000};
std::map<std::pair<long, long>, double> frameUs;

void BM_LevelScale(benchmark::State& state) {
    const int clowns = int(state.range(0)), statics = int(state.range(1));
    nh::log::setConsoleOutput(false);
    nh::content::registerAllTypes();
    // The cases run in one process, so the game's statics are reset before each one builds its own
    // world.
    game::ResetAllStatics();
    nh::World world;
    world.makeCurrent();
    auto& loader = nh::content::SceneLoader::of(world);
    loader.setRegistry(nh::content::Registry::global());
    if (!loader.loadScene("scene1")) {
        state.SkipWithError("scene1 did not load");
        return;
    }
    world.runFor(65.0);  // past the opening and the first clown's arrival
    auto* spawner = world.findFirst<game::SpawnClown>(true);
    std::vector<glm::vec3> places;
    int live = 0;  // clowns the level brought in itself
    if (nh::SceneObject* slots = world.findObjectByName("Clowns", true)) {
        for (nh::SceneObject* s : slots->children()) {
            places.push_back(s->transform().position());
            // Each child slot gives a place, but only the active ones count as clowns already
            // present.
            live += s->activeInHierarchy();
        }
    }
    if (nh::SceneObject* waypoints = world.findObjectByName("Waypoints", true))
        for (nh::SceneObject* w : waypoints->children()) places.push_back(w->transform().position() + glm::vec3(0, 0.9f, 0));
    // Starting at the live count makes the total come to the requested number; nothing is added
    // when the level already has that many. Each full lap of the places shifts the copies by 0.3
    // along x so that they don't coincide: with 10 places, clown 23 goes to place 3, shifted by
    // 0.6.
    for (int i = live; i < clowns && spawner && spawner->clownPrefab && !places.empty(); ++i) {
        nh::SceneObject* c = spawner->clownPrefab->instantiate(world, nullptr);
        if (!c) break;
        const glm::vec3 at = places[std::size_t(i) % places.size()] + glm::vec3(0.3f * float(i / int(places.size())), 0, 0);
        c->transform().setPosition(at);
        c->setActive(true);
    }
    // Smallest square grid that holds the blocks: 1000 gives a side of 32, with x and z running
    // from -32 to 30 in steps of 2. With 0 the side is 0, but the loop that divides by it never
    // runs.
    const int side = int(std::ceil(std::sqrt(double(statics))));
    for (int i = 0; i < statics; ++i) {
        nh::SceneObject& b = world.createObject("Block");
        b.transform().setPosition({float(i % side) * 2.f - float(side), -40.f, float(i / side) * 2.f - float(side)});
        b.addComponent<nh::BoxCollider>().size = {1, 1, 1};
    }
    // Untimed frames, so the cost of taking in the new objects stays out of the samples.
    world.runFrames(30);
    std::vector<double> frames;
    for (auto _ : state) {
        const double t0 = nh::bench::cpuNanos();
        world.stepFrame();
        frames.push_back((nh::bench::cpuNanos() - t0) / 1000.0);
    }
    // The median keeps a few slow frames from moving the figure.
    const double us = nh::bench::median(frames);
    frameUs[{clowns, statics}] = us;
    state.counters["frame_us"] = us;
    state.counters["objects"] = double(world.objectCount());
}
// The order of the lists sets which range index is which. The fixed count gives every median 600
// samples.
BENCHMARK(BM_LevelScale)->ArgsProduct({kClowns, kStatics})->ArgNames({"clowns", "statics"})->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (frameUs.empty()) return 0;
    std::printf("\nmedian frame, µs (thread CPU time)\nclowns \\ extra statics");
    for (long s : kStatics) std::printf("%10ld", s);
    std::printf("\n");
    for (long c : kClowns) {
        std::printf("%22ld", c);
        for (long s : kStatics) {
            auto it = frameUs.find({c, s});
            // Cases filtered out on the command line or skipped on a failed load have no entry.
            if (it == frameUs.end()) std::printf("%10s", "-");
            else std::printf("%10.1f", it->second);
        }
        std::printf("\n");
    }
    return 0;
}
