// Behaviour trees per frame: the runtime's own cost (a tree of 64 conditions and
// composites with no engine work), and frames of a level where N clowns patrol and
// look for the player with a view cone and a line-of-sight ray past 50 walls.
#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeInstance.h"
#include "engine/bt/scene/SceneTasks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A selector of 8 dynamic sequences of 8 guards each; the last guard of each fails.
void BM_TreeTickRuntimeOnly(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    std::string yaml = "root:\n  type: Selector\n  children:\n";
    for (int i = 0; i < 8; ++i) {
        yaml += "    - type: Sequence\n      dynamic: true\n      children:\n";
        for (int j = 0; j < 7; ++j) yaml += "        - {type: CheckBool, value: $yes}\n";
        yaml += "        - {type: Inverter, child: {type: CheckBool, value: $yes}}\n";
    }
    auto loaded = nh::bt::TreeAsset::parse(yaml, "bench");
    nh::bt::Blackboard board;
    board.set("yes", true);
    auto tree = nh::bt::TreeInstance::create(loaded.asset, board);
    for (auto _ : state) benchmark::DoNotOptimize(tree->tick(1.f / 60.f));
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_TreeTickRuntimeOnly);

const char* kHunter = R"(
variables: {player: object, caught: bool}
root:
  type: Selector
  dynamic: true
  children:
    - type: Sequence
      dynamic: true
      children:
        - {type: Inverter, child: {type: CheckBool, value: $caught}}
        - {type: CanSeeObject, target: $player, angle: 120, distance: 12, layers: [9]}
        - {type: MoveTo, target: $player, speed: 3, stoppingDistance: 1}
        - {type: SetVariable, variable: caught, bool: true}
    - {type: Patrol, waypoints: [$a, $b], speed: 2}
)";

void BM_LevelFrameWithClowns(benchmark::State& state) {
    nh::log::setConsoleOutput(false);
    nh::World world;
    world.createScene("Level");
    nh::bt::registerSceneTasks();
    auto loaded = nh::bt::TreeAsset::parse(kHunter, "hunter");
    for (int i = 0; i < 50; ++i) {
        auto& wall = world.createObject("Wall");
        wall.transform().setPosition({(i % 10) * 6.f - 27.f, 1.f, (i / 10) * 6.f - 12.f});
        wall.addComponent<nh::BoxCollider>().size = {3, 2, 0.3f};
    }
    auto& player = world.createObject("Player");
    player.setLayer(9);
    player.transform().setPosition({0, 0, 10});  // among the walls, in sight of some clowns at times
    player.addComponent<nh::CapsuleCollider>().center = {0, 1, 0};
    auto& a = world.createObject("A");
    a.transform().setPosition({-20, 0, 0});
    auto& b = world.createObject("B");
    b.transform().setPosition({20, 0, 0});
    for (int i = 0; i < state.range(0); ++i) {
        auto& clown = world.createObject("Clown");
        clown.transform().setPosition({static_cast<float>(i), 0, -20});
        clown.addComponent<nh::CapsuleCollider>().center = {0, 1, 0};
        auto& owner = clown.addComponent<nh::BehaviourTreeOwner>();
        owner.tree = loaded.asset;
        owner.setVariable("player", nh::Value(nh::Ref<nh::SceneObject>(&player)));
        owner.setVariable("a", nh::Value(nh::Ref<nh::SceneObject>(&a)));
        owner.setVariable("b", nh::Value(nh::Ref<nh::SceneObject>(&b)));
    }
    world.runFrames(10);
    for (auto _ : state) world.stepFrame();
}
BENCHMARK(BM_LevelFrameWithClowns)->Arg(1)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
