// The whole loop a monster tree runs: patrol, notice the player, walk up to them and
// run the game's catch action exactly once.
#include "ProbeTasks.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/scene/SceneTasks.h"
#include "engine/bt/scene/Steering.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// A game-like action: the catch, which the game would turn into the player's death.
class CatchTarget : public ActionTask {
public:
    static inline int catches = 0;
    static inline float distanceAtCatch = -1.f;
    Param<ObjectRef> target;
    void declare(Params& p) override { p.require("target", target); }

protected:
    void onStart() override {
        ++catches;
        distanceAtCatch = groundDistance(agent()->transform().position(), target.get()->transform().position());
    }
};

const char* kTree = R"(
name: hunter
variables:
  player: object
  caught: bool
root:
  type: Selector
  dynamic: true
  children:
    - type: Sequence
      dynamic: true
      children:
        - {type: Inverter, child: {type: CheckBool, value: $caught}}
        - {type: CanSeeObject, target: $player, angle: 120, distance: 9, layers: [9]}
        - {type: MoveTo, target: $player, speed: 3, stoppingDistance: 1}
        - {type: SetVariable, variable: caught, bool: true}
        - {type: CatchTarget, target: $player}
    - {type: Patrol, waypoints: [$w1, $w2], speed: 2, stoppingDistance: 0.1}
)";

TEST(PatrolSeeCatch, PatrolsUntilItSeesThePlayerThenWalksUpAndCatchesOnce) {
    CatchTarget::catches = 0;
    TaskRegistry registry = TaskRegistry::withBuiltins();
    registerSceneTasks(registry);
    registry.add<CatchTarget>("CatchTarget");
    auto loaded = TreeAsset::parse(kTree, "hunter.yaml", registry);
    ASSERT_TRUE(loaded.ok()) << loaded.message();

    World world;
    world.createScene("House");
    auto place = [&](const char* name, glm::vec3 at) -> SceneObject& {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        return o;
    };
    auto& w1 = place("W1", {0, 0, 6});
    auto& w2 = place("W2", {6, 0, 6});
    auto& player = place("Player", {6, 0, 12});
    player.setLayer(9);
    player.addComponent<CapsuleCollider>().center = {0, 1, 0};
    // A wall between the patrol route and the player.
    auto& wall = place("Wall", {5, 1, 9});
    wall.addComponent<BoxCollider>().size = {6, 4, 0.5f};

    auto& clown = place("Clown", {0, 0, 0});
    clown.addComponent<CapsuleCollider>().center = {0, 1, 0};
    auto& owner = clown.addComponent<BehaviourTreeOwner>();
    owner.tree = loaded.asset;
    owner.setVariable("player", nh::Value(Ref<SceneObject>(&player)));
    owner.setVariable("w1", nh::Value(Ref<SceneObject>(&w1)));
    owner.setVariable("w2", nh::Value(Ref<SceneObject>(&w2)));

    // Behind the wall the player stays unseen while the clown goes round its route.
    bool reachedW1 = false, reachedW2 = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.stepFrame();
        reachedW1 |= groundDistance(clown.transform().position(), w1.transform().position()) < 0.15f;
        reachedW2 |= groundDistance(clown.transform().position(), w2.transform().position()) < 0.15f;
    }
    EXPECT_TRUE(reachedW1);
    EXPECT_TRUE(reachedW2);
    EXPECT_EQ(CatchTarget::catches, 0);

    // The wall goes: the clown notices the player, walks up to them and catches them once.
    world.destroy(wall);
    world.runFor(8.0);
    EXPECT_EQ(CatchTarget::catches, 1);
    EXPECT_NEAR(CatchTarget::distanceAtCatch, 1.f, 0.01f);
    EXPECT_TRUE(owner.blackboard().get<bool>("caught"));

    // Caught: the hunt stays off and the clown is back on its rounds.
    const glm::vec3 atCatch = clown.transform().position();
    world.runFor(4.0);
    EXPECT_EQ(CatchTarget::catches, 1);
    EXPECT_GT(groundDistance(clown.transform().position(), atCatch), 1.f);
}

}  // namespace
}  // namespace nh::bt::test
