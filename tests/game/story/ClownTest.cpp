/*
 * Covers what the clown decides and how he appears: behaviour tree tasks that test the player's
 * height and hiding and cost a life, the choice of a tree by game mode, and spawning from a list
 * of slots. A clown is built inactive, given its tree and references, then activated; a frame runs
 * the tree, and the outcome is read from its status, the log or the player's lives. ClownScene
 * resets the static player state and mode around each test and ModeTrees builds on it. SpawnScene
 * stands apart and uses no trees.
 */
#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/TreeAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/player/KillerClown.h"
#include "game/player/PlayerDie.h"
#include "game/story/ClownJollock.h"
#include "game/story/ClownTasks.h"
#include "game/story/SpawnClown.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using nh::bt::Status;

// Wraps one root task in a two-line asset text and parses it. The root may be a bare type name or
// a braced map with the task's fields. The clown tasks are registered first so that the parser
// knows their names. This happens on each call, so registration must bear being repeated.
nh::bt::TreeAssetPtr tree(const std::string& root, const std::string& name = "t") {
    game::registerClownTasks();
    auto loaded = nh::bt::TreeAsset::parse("name: " + name + "\nroot: " + root + "\n");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    return loaded.asset;
}

struct ClownScene : ::testing::Test {
    nh::World world;
    nh::SceneObject* player = nullptr;
    nh::SceneObject* clown = nullptr;

    void SetUp() override {
        game::GameController::ResetStatics();
        game::StaticIndexOfJollock::ResetStatics();
        player = &world.createObject("Player");
        player->setTag("Player");
    }
    void TearDown() override {
        game::GameController::ResetStatics();
        game::StaticIndexOfJollock::ResetStatics();
    }

    // The blackboard is filled when the clown is created, so it is built inactive.
    nh::BehaviourTreeOwner& makeClown(const nh::bt::TreeAssetPtr& t, const char* variable = "targetObject") {
        clown = &world.createObject("Clown");
        clown->setActive(false);
        auto& owner = clown->addComponent<nh::BehaviourTreeOwner>();
        owner.tree = t;
        // The name has to match the one after "$" in the tree text: "targetObject" for the height
        // test, "target" for the catch.
        owner.variables.set(variable, nh::Value(nh::Ref<nh::SceneObject>(player)));
        clown->addComponent<game::KillerClown>();
        clown->setActive(true);
        return owner;
    }
    // Runs one frame and gives the tree's status after it. With no instance the expectation fails
    // and Running is returned, a value none of the callers expects, so the null pointer is not
    // followed.
    Status statusAfterFrame(nh::BehaviourTreeOwner& owner) {
        world.runFrames(1);
        EXPECT_NE(owner.instance(), nullptr);
        return owner.instance() ? owner.instance()->status() : Status::Running;
    }
};

TEST_F(ClownScene, HeightTestCountsADifferenceOfUpToOneAboveOrBelow) {
    struct Case {
        float targetY;
        // The clown stays at height 0, so the target's y is the difference itself. Exactly 1 still
        // counts, above and below, and 1.01 does not.
        Status expected;
    } cases[] = {{1.0f, Status::Success}, {1.01f, Status::Failure}, {-1.0f, Status::Success},
                 {-1.01f, Status::Failure}, {0.f, Status::Success}};
    auto& owner = makeClown(tree("{type: CheckHeightTarget, targetObject: $targetObject}"));
    // One clown serves all cases: the tree runs again each frame, so moving the player between
    // frames is enough. The offset of 3 and 2 in x and z has no say in the result.
    for (const Case& c : cases) {
        player->transform().setPosition({3.f, c.targetY, 2.f});
        EXPECT_EQ(statusAfterFrame(owner), c.expected) << "target at y " << c.targetY;
    }
}

TEST_F(ClownScene, StateTestFollowsThePlayerHidingAndComingOut) {
    auto& owner = makeClown(tree("CheckStateTarget"));
    EXPECT_EQ(statusAfterFrame(owner), Status::Success);
    // The state is a static that the task reads afresh on each run, so the change shows in the
    // very next frame without rebuilding the clown.
    game::GameController::playerState.setValue(game::PlayerState::Hiding);
    EXPECT_EQ(statusAfterFrame(owner), Status::Failure);
    game::GameController::playerState.setValue(game::PlayerState::Normal);
    EXPECT_EQ(statusAfterFrame(owner), Status::Success);
}

TEST_F(ClownScene, EachStartOfTheCatchCostsOneLife) {
    auto& die = player->addComponent<game::PlayerDie>();
    // The catch finishes in the frame it starts, so here each frame is one start: 3 lives, then 2,
    // then 1.
    die.playerLives = 3;
    auto& owner = makeClown(tree("{type: GoToFrontDoor, target: $target}"), "target");
    EXPECT_EQ(statusAfterFrame(owner), Status::Success);
    EXPECT_EQ(die.playerLives, 2);
    world.runFrames(1);  // the repeating root starts the catch again
    EXPECT_EQ(die.playerLives, 1);
}

// Each tree does nothing but log a word of its own, so the log shows which one the clown is
// running.
struct ModeTrees : ClownScene {
    nh::bt::TreeAssetPtr sceneTree, baby, adult, nightmare;
    void SetUp() override {
        ClownScene::SetUp();
        sceneTree = tree("{type: Log, message: scene}", "scene");
        baby = tree("{type: Log, message: baby}", "baby");
        adult = tree("{type: Log, message: adult}", "adult");
        nightmare = tree("{type: Log, message: nightmare}", "nightmare");
    }
    // A clown placed inactive, as the spawn slots are; activation creates it.
    nh::BehaviourTreeOwner& placeInactiveClown() {
        clown = &world.createObject("Clown");
        clown->setActive(false);
        auto& owner = clown->addComponent<nh::BehaviourTreeOwner>();
        owner.tree = sceneTree;
        auto& j = clown->addComponent<game::ClownJollock>();
        // The three trees are assigned before activation because the choice among them is made
        // once, at creation.
        j.babyMode = baby;
        j.adultMode = adult;
        j.nightmareMode = nightmare;
        return owner;
    }
};

TEST_F(ModeTrees, EachModePicksItsTreeWhenTheClownIsCreated) {
    // Modes 1 to 3 replace the tree. Mode 0 and the unknown 7 have no tree of their own and leave
    // the one set in the scene.
    struct Case {
        int mode;
        const char* expected;
    } cases[] = {{0, "scene"}, {1, "baby"}, {2, "adult"}, {3, "nightmare"}, {7, "scene"}};
    for (const Case& c : cases) {
        game::StaticIndexOfJollock::modeGame = c.mode;
        auto& owner = placeInactiveClown();
        clown->setActive(true);
        nh::LogCapture cap;
        world.runFrames(1);
        EXPECT_TRUE(cap.contains(c.expected)) << "mode " << c.mode;
        // The old clown must be gone before the next case, or his tree would go on logging into
        // the next capture. The extra frame completes the destruction.
        world.destroy(*clown);
        world.runFrames(1);
        (void)owner;
    }
}

TEST_F(ModeTrees, ALaterModeChangeLeavesAnExistingClownsTree) {
    game::StaticIndexOfJollock::modeGame = 2;
    placeInactiveClown();
    clown->setActive(true);
    // The mode changes after activation but before the first frame, which shows that the tree was
    // already chosen during activation and not when it first runs.
    game::StaticIndexOfJollock::modeGame = 3;
    nh::LogCapture cap;
    world.runFrames(1);
    EXPECT_TRUE(cap.contains("adult"));
    EXPECT_FALSE(cap.contains("nightmare"));
}

struct SpawnScene : ::testing::Test {
    nh::World world;
    game::SpawnClown* spawner = nullptr;
    std::vector<nh::SceneObject*> slots;

    void SetUp() override {
        // A fixed seed makes the random choice of slots the same on each run.
        world.random().setSeed(7);
        for (int i = 0; i < 3; ++i) {
            auto& slot = world.createObject("Clown" + std::to_string(i));
            slot.setActive(false);
            // This component marks the slots, and activeSlots() finds them by it.
            slot.addComponent<game::KillerClown>();
            slots.push_back(&slot);
        }
        spawner = &world.createObject("Spawner").addComponent<game::SpawnClown>();
        for (auto* s : slots) spawner->positionSpawns.emplace_back(s);
    }
    // Counts the clowns that are switched on. A slot waiting to be used is inactive and adds
    // nothing.
    int activeSlots() const {
        int n = 0;
        for (auto* s : world.findAll<game::KillerClown>()) n += s->object().activeInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnScene, ThreeSpawnsUseEverySlotOnceAndKeepOneClownAlive) {
    std::set<std::string> used;
    nh::SceneObject* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        spawner->SpawnPrefabClown();
        nh::SceneObject* now = spawner->tempClown.get();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now->activeSelf());
        used.insert(now->name());
        if (previous) {
            // The clown before is only marked at this point and leaves with the next frame, so the
            // pointer may still be read here but not after runFrames.
            EXPECT_TRUE(previous->destroying());
        }
        // Each spawn takes its slot out of the list, which leaves 2, 1 and 0.
        EXPECT_EQ(spawner->positionSpawns.size(), static_cast<std::size_t>(2 - i));
        world.runFrames(1);
        EXPECT_EQ(activeSlots(), 1);
        previous = now;
    }
    // Three different names prove that no slot was used twice.
    EXPECT_EQ(used.size(), 3u);
}

TEST_F(SpawnScene, TheFirstSpawnDestroysNothingAndTheOrderIsRandom) {
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        // Each seed gets its own world and three new slots, so the first pick depends on the seed
        // alone. The test asks just for more than one outcome over the twelve seeds, not for a
        // particular order.
        nh::World w;
        w.random().setSeed(seed);
        auto& s = w.createObject("Spawner").addComponent<game::SpawnClown>();
        for (int i = 0; i < 3; ++i) {
            auto& slot = w.createObject("Clown" + std::to_string(i));
            slot.setActive(false);
            s.positionSpawns.emplace_back(&slot);
        }
        s.SpawnPrefabClown();
        ASSERT_NE(s.tempClown.get(), nullptr);
        firsts.insert(s.tempClown->name());
    }
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(SpawnScene, ASpawnWithNoSlotLeftWarnsAndKeepsTheClown) {
    // Three spawns without a frame between them empty the list, so the fourth call finds nothing
    // to activate and must not destroy the current clown.
    for (int i = 0; i < 3; ++i) spawner->SpawnPrefabClown();
    nh::SceneObject* last = spawner->tempClown.get();
    nh::LogCapture cap;
    spawner->SpawnPrefabClown();
    EXPECT_TRUE(cap.contains("SpawnClown: no spawn slot left; the clown stays"));
    EXPECT_EQ(spawner->tempClown.get(), last);
    EXPECT_FALSE(last->destroying());
}

TEST_F(SpawnScene, TheFirstClownComesAfterSixtySecondsOfUnpausedPlay) {
    world.runFor(50.0);
    EXPECT_EQ(activeSlots(), 0);
    world.time().setTimeScale(0.f);
    world.runFor(60.0);
    EXPECT_EQ(activeSlots(), 0);
    world.time().setTimeScale(1.f);
    // The paused minute adds nothing, so play time is 50 + 9.8 = 59.8 s here and 60.2 s after the
    // next run.
    world.runFor(9.8);
    EXPECT_EQ(activeSlots(), 0);
    world.runFor(0.4);
    EXPECT_EQ(activeSlots(), 1);
    world.runFor(120.0);  // once per load of the scene
    // Three slots less the one used. A timer that repeated every 60 s would have taken the other
    // two by now.
    EXPECT_EQ(spawner->positionSpawns.size(), 2u);
}

}  // namespace
