// Reading and building a scene file: a generated scene of rooms, each with a few
// objects, components, references and action lists, and copies of a template.
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Has fields of several kinds (number, colour, object reference, action list, list of integers),
// so that a build reads each of them. Toggle does nothing because the scenes only need its name to
// bind actions to.
struct Lamp : nh::Component {
    float intensity = 1.f;
    glm::vec4 colour{1.f};
    nh::Ref<nh::SceneObject> target;
    nh::ActionList onSwitch;
    std::vector<int> codes;
    void Toggle() {}
};

nh::content::Registry& registry() {
    static nh::content::Registry r;
    // The initialiser of a static runs once, so the type is registered on the first call only and
    // later calls return the filled registry.
    static bool once = [] {
        r.component<Lamp>("Lamp")
            .field("intensity", &Lamp::intensity)
            .field("colour", &Lamp::colour)
            .field("target", &Lamp::target)
            .field("onSwitch", &Lamp::onSwitch)
            .field("codes", &Lamp::codes)
            .method("Toggle", &Lamp::Toggle);
        return true;
    }();
    (void)once;
    return r;
}

// Writes the YAML for a given number of rooms. For 2 it gives Room0 at x = 0 and Room1 at x = 1,
// each with a Lamp, a Switch and a copy of Candle. The Lamp's target, such as Room0/Switch, comes
// later in the text than the Lamp itself, so references forward in the file are part of the work.
std::string sceneText(int rooms) {
    std::string s = "templates:\n  Candle:\n    components:\n      - Lamp: {intensity: 0.5, target: Candle/Flame}\n"
                    "    children:\n      - name: Flame\n        components: [Lamp]\nobjects:\n";
    for (int i = 0; i < rooms; ++i) {
        const std::string room = "Room" + std::to_string(i);
        s += "  - name: " + room + "\n    position: [" + std::to_string(i) + ", 0, 0]\n    children:\n";
        s += "      - name: Lamp\n        components:\n          - Lamp:\n              colour: [1, 0.5, 0.2]\n"
             "              target: " + room + "/Switch\n              codes: [1, 2, 3, 4]\n"
             "              onSwitch: [\"" + room + "/Lamp#Lamp.Toggle\"]\n";
        s += "      - name: Switch\n        components: [Lamp]\n      - template: Candle\n";
    }
    return s;
}

// The text is made once, outside the loop. The world and the document live inside it, so their
// destruction is timed along with parsing, building and activation.
void BM_ReadAndBuildScene(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    const std::string text = sceneText(int(state.range(0)));
    for (auto _ : state) {
        nh::content::ContentErrors errors;
        auto doc = nh::content::SceneDocument::parse(text, "bench.yaml", errors);
        nh::World world;
        nh::Scene& scene = world.createScene("bench", "bench.yaml", false);
        nh::content::SceneBuilder builder(world, registry(), doc);
        if (!builder.buildScene(scene)) state.SkipWithError("the generated scene has errors");
        world.activateScene(scene);
        benchmark::DoNotOptimize(world.objectCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);  // objects per room
}
BENCHMARK(BM_ReadAndBuildScene)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A file of bad references: every one is an error with its own place, so the time
// per error must not grow with the errors already found.
void BM_ReportManyErrors(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    // One Lamp whose action list names objects that don't exist: a range of 2 gives
    // "N0#Lamp.Toggle" and "N1#Lamp.Toggle".
    std::string text = "objects:\n  - name: A\n    components:\n      - Lamp:\n          onSwitch: [";
    for (int i = 0; i < state.range(0); ++i) text += std::string(i ? ", " : "") + "\"N" + std::to_string(i) + "#Lamp.Toggle\"";
    text += "]\n";
    nh::content::DocumentLimits limits;
    // 4,194,304 nodes, far above the 100,000 references of the largest run, so that the node limit
    // doesn't end the parse early.
    limits.maxNodes = 1u << 22;
    for (auto _ : state) {
        nh::content::ContentErrors errors;
        auto doc = nh::content::SceneDocument::parse(text, "bench.yaml", errors, limits);
        nh::World world;
        nh::Scene& scene = world.createScene("bench", "bench.yaml", false);
        nh::content::SceneBuilder builder(world, registry(), doc);
        // The result is ignored because the build is meant to find errors; the count below is the
        // real test.
        builder.buildScene(scene);
        if (builder.errors().size() != std::size_t(state.range(0))) state.SkipWithError("expected one error per reference");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The sizes are ten times apart, so if the time per error is constant, the second run takes about
// ten times as long and the items per second stay level.
BENCHMARK(BM_ReportManyErrors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
