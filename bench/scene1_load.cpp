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
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
void BM_RunToFirstFrame(benchmark::State& state) {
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
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("nighthouse did not start");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::remove(scenario);
    state.counters["failed_runs"] = failures;
}
BENCHMARK(BM_RunToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
