// Loading the shipped level, "scene1": a warm load (a second load in the same
// process, its assets already cached) split into reading and building, and the
// time from starting `nighthouse run` over a one-frame scenario of scene1 to its exit.
#include "app/AllTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

extern char** environ;

namespace {

bool loadInto(nh::World& world) {
    world.makeCurrent();
    auto& loader = nh::content::SceneLoader::of(world);
    loader.setRegistry(nh::content::Registry::global());
    return loader.loadScene("scene1");
}

void BM_Scene1WarmLoad(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    nh::content::registerAllTypes();
    {
        game::ResetAllStatics();
        nh::World first;
        if (!loadInto(first)) {
            state.SkipWithError("scene1 did not load");
            return;
        }
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::ResetAllStatics();
        auto world = std::make_unique<nh::World>();
        state.ResumeTiming();
        if (!loadInto(*world)) state.SkipWithError("scene1 did not load");
        state.PauseTiming();
        objects = world->objectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_Scene1WarmLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole process: start, load the content, build scene1, step one frame, exit.
// Arg 1: with a cooked cache made by a first run (what every start after the
// first sees); arg 0: with an empty cache folder each time (a first start, and
// the cost of writing the cache).
void BM_RunToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    char cacheDir[] = "/tmp/nh-bench-cache-XXXXXX";
    if (!mkdtemp(cacheDir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string cacheRoot = cacheDir;
    char scenario[] = "/tmp/nh-bench-XXXXXX.yaml";
    const int fd = mkstemps(scenario, 5);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    std::ofstream(scenario) << "scene: scene1\nseed: 0\nsteps:\n  - frames: 1\n";
    // NH_BENCH_NIGHTHOUSE runs another build of the game (to compare with an older one).
    const char* other = std::getenv("NH_BENCH_NIGHTHOUSE");
    std::string exe = other ? other : NH_NIGHTHOUSE;
    std::string run = "run";
    char* argv[] = {exe.data(), run.data(), scenario, nullptr};
    setenv("ALSOFT_DRIVERS", "null", 1);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int failures = 0;
    int round = 0;
    auto useCache = [&](const std::string& folder) { setenv("NH_CACHE_DIR", folder.c_str(), 1); };
    auto runOnce = [&]() {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, environ) != 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (warm) {
        useCache(cacheRoot + "/warm");
        failures += !runOnce();
    }
    // The children's own CPU time (user and system), which a busy machine does not stretch.
    auto childCpu = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    const double cpuBefore = childCpu();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            useCache(cacheRoot + "/cold" + std::to_string(round++));
            state.ResumeTiming();
        }
        failures += !runOnce();  // not started, or not ended with 0
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::remove(scenario);
    unsetenv("NH_CACHE_DIR");
    std::error_code ec;
    std::filesystem::remove_all(cacheRoot, ec);
    state.counters["failed_runs"] = failures;
    state.counters["child_cpu_ms"] = (childCpu() - cpuBefore) / double(state.iterations());
}
BENCHMARK(BM_RunToFirstFrame)->ArgName("warm_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
