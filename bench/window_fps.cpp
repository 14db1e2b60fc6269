// Frames per second of the window at 1280 x 720: the menu and three views of
// the level, each held still for a few seconds of frames. Not a timed test: run
// by hand under a virtual display, e.g. as a 2-core machine with Mesa's software
// renderer:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_window_fps
// Arguments: [frames per view, default 300] [a word of the view names to run only
// those, "" for all] [render scale, default the window's] [frames of warm-up before
// timing, default 30: the level's fade from black lasts 3 s, 180 frames] [1: the
// render scale adapts to hold 60 fps, as in a player's session; default 0: fixed].
// Prints one line per view: its name, the frames timed, the mean fps and the CPU
// time per frame of all threads.
#include "app/AllTypes.h"
#include "app/LevelView.h"
#include "engine/reflect/Registry.h"
#include "engine/core/World.h"
#include "engine/window/Window.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct View {
    const char* name;
    const char* scene;
    std::optional<nh::app::ViewPose> pose;
};

bool gAdaptive = false;
float gRenderScale = nh::WindowOptions{}.renderScale;

int measure(nh::content::Registry& registry, const View& v, int warmup, int frames) {
    nh::World world;
    std::string error;
    if (!nh::app::openScene(world, registry, v.scene, error)) {
        std::fprintf(stderr, "%s: %s\n", v.name, error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double seconds = 0.0, cpuStart = 0.0, cpu = 0.0;
    auto cpuNow = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    nh::WindowOptions opt;
    opt.maxFrames = warmup + frames;
    opt.fixedFrameRate = true;
    opt.renderScale = gRenderScale;
    opt.adaptiveScale = gAdaptive;
    float lowest = gRenderScale, last = gRenderScale;
    opt.afterFrame = [&](int frame, const nh::WindowFrame& drawn) {
        if (frame > warmup) {
            last = drawn.renderScale();
            lowest = std::min(lowest, last);
        }
        if (frame == 1 && v.pose) nh::app::poseView(world, *v.pose);
        if (frame == warmup) {
            start = Clock::now();
            cpuStart = cpuNow();
        }
        if (frame == warmup + frames) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            cpu = cpuNow() - cpuStart;
        }
    };
    if (nh::runWindow(world, opt) != 0) return 1;
    // CPU time per frame (every thread, the software renderer's too) is steadier than
    // the rate on a shared machine: on n free cores the rate can reach n / cpu.
    std::printf("%-22s %5d frames  %7.1f fps  %6.2f ms CPU per frame  scale %.2f (lowest %.2f)\n", v.name, frames,
                frames / seconds, cpu * 1000.0 / frames, last, lowest);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    nh::content::registerAllTypes();
    auto& registry = nh::content::Registry::global();
    const View views[] = {
        {"menu", "Main", std::nullopt},
        {"scene1 entry (start)", "scene1", nh::app::ViewPose{{0.f, 1.7f, -4.2f}, 0.f, 5.f}},
        {"scene1 hall", "scene1", nh::app::ViewPose{{-1.5f, 1.7f, 0.f}, 90.f, 5.f}},
        {"scene1 living room", "scene1", nh::app::ViewPose{{3.5f, 1.7f, -2.5f}, 135.f, 10.f}},
    };
    int status = 0;
    const std::string only = argc > 2 ? argv[2] : "";  // a word of the view names: just those views
    if (argc > 3 && *argv[3]) gRenderScale = static_cast<float>(std::atof(argv[3]));
    const int warmup = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;
    gAdaptive = argc > 5 && std::atoi(argv[5]) != 0;
    for (const View& v : views)
        if (only.empty() || std::string(v.name).find(only) != std::string::npos) status |= measure(registry, v, warmup, frames);
    return status;
}
