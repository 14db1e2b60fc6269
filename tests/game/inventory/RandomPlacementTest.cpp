/*
 * Exercises two components that place things at random: one keeps a single item out of each group,
 * the other moves an object to one of several spots. The group tests go through Placement, which
 * builds a seeded world, runs one frame so the draw happens, and then reads back through its
 * references which items are left. Many seeds in a row turn the draw into counts whose spread can
 * be checked. The remaining tests build their worlds by hand.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/inventory/ItemListPos.h"
#include "game/inventory/ListPotionRandom.h"
#include "game/inventory/RandomPositon.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// A placement object with groups of the given sizes; candidates named "g<i>c<j>".
struct Placement {
    // The seed is set before any object exists, so a given seed leads to the same draw on each
    // run.
    explicit Placement(std::vector<int> sizes, std::uint32_t seed, bool candidatesStartInactive = false) {
        world.createScene("Level");
        world.random().setSeed(seed);
        nh::SceneObject& root = world.createObject("Potions");
        // The root stays inactive until its groups are filled and the component is added, so the
        // draw can't begin on a half-built tree.
        root.setActive(false);
        for (std::size_t g = 0; g < sizes.size(); ++g) {
            nh::SceneObject& group = world.createObject("Group" + std::to_string(g), &root);
            auto& pos = group.addComponent<ItemListPos>();
            // Added before the inner loop so that an empty group gets an entry too. With sizes {3,
            // 1, 0, 4}, candidates[2] is empty and index 3 still means the last group.
            candidates.emplace_back();
            for (int c = 0; c < sizes[g]; ++c) {
                nh::SceneObject& item = world.createObject("g" + std::to_string(g) + "c" + std::to_string(c));
                if (candidatesStartInactive) item.setActive(false);
                pos.items.emplace_back(&item);
                candidates.back().push_back(nh::Ref<nh::SceneObject>(&item));
            }
        }
        root.addComponent<ListPotionRandom>();
        root.setActive(true);
        world.stepFrame();
    }
    // Per group: the index of the one live candidate, or -1 if not exactly one survived active.
    std::vector<int> survivors() const {
        std::vector<int> out;
        for (const auto& group : candidates) {
            int alive = 0, index = -1;
            for (std::size_t i = 0; i < group.size(); ++i)
                if (group[i]) {
                    ++alive;
                    // A lone survivor that is inactive gives -2, so it differs from the -1 for
                    // none or several. Callers test for >= 0, which rejects both.
                    index = group[i]->activeSelf() ? static_cast<int>(i) : -2;
                }
            out.push_back(alive == 1 ? index : -1);
        }
        return out;
    }
    nh::World world;
    std::vector<std::vector<nh::Ref<nh::SceneObject>>> candidates;
};

TEST(ListPotionRandom, EveryGroupKeepsExactlyOneActiveCandidate) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Candidates start inactive, so an active survivor proves that the component switched it
        // on.
        Placement p({3, 1, 0, 4}, seed, /*candidatesStartInactive=*/true);
        const auto s = p.survivors();
        EXPECT_GE(s[0], 0);
        EXPECT_EQ(s[1], 0) << "a single candidate is activated and nothing is destroyed";
        EXPECT_EQ(s[2], -1) << "an empty group is skipped";
        EXPECT_GE(s[3], 0);
    }
}

TEST(ListPotionRandom, EachCandidateSurvivesAboutEquallyOften) {
    // 600 runs over 3 candidates should give about 200 each; the tolerance accepts 150 to 250.
    constexpr int kRuns = 600;
    int counts[3] = {0, 0, 0};
    for (int run = 0; run < kRuns; ++run) {
        Placement p({3}, static_cast<std::uint32_t>(run + 1));
        const int s = p.survivors()[0];
        // Must stop the test here: a negative result would index outside counts.
        ASSERT_GE(s, 0);
        ++counts[s];
    }
    for (int c : counts) EXPECT_NEAR(c, kRuns / 3, 50) << counts[0] << " " << counts[1] << " " << counts[2];
}

// Two independent draws from three agree a third of the time, about 100 of 300. A draw shared by
// both groups would agree in all 300.
TEST(ListPotionRandom, GroupsAreDrawnIndependently) {
    int same = 0;
    constexpr int kRuns = 300;
    for (int run = 0; run < kRuns; ++run) {
        Placement p({3, 3}, static_cast<std::uint32_t>(run + 1000));
        const auto s = p.survivors();
        if (s[0] == s[1]) ++same;
    }
    EXPECT_NEAR(same, kRuns / 3, 45);
}

TEST(ListPotionRandom, AChildWithoutAGroupIsReportedAndSkipped) {
    nh::World world;
    world.createScene("Level");
    nh::SceneObject& root = world.createObject("Potions");
    // Stray is added ahead of Group, and Only must still end up active, so a bad child may not end
    // the walk.
    world.createObject("Stray", &root);
    nh::SceneObject& group = world.createObject("Group", &root);
    nh::SceneObject& only = world.createObject("Only");
    only.setActive(false);
    group.addComponent<ItemListPos>().items.emplace_back(&only);
    nh::LogCapture cap;
    root.addComponent<ListPotionRandom>();
    world.stepFrame();
    EXPECT_TRUE(cap.containsSubstring("child Stray has no ItemListPos"));
    EXPECT_TRUE(only.activeSelf());
}

TEST(RandomPositon, MovesToOneCandidateAndKeepsItsRotation) {
    nh::World world;
    world.createScene("Level");
    nh::SceneObject& spotA = world.createObject("SpotA");
    spotA.transform().setPosition({4.f, 0.f, 2.f});
    nh::SceneObject& spotB = world.createObject("SpotB");
    spotB.transform().setPosition({-3.f, 1.f, 7.f});
    nh::SceneObject& one = world.createObject("One");
    nh::SceneObject& two = world.createObject("Two");
    nh::SceneObject& none = world.createObject("None");
    // The start position matches neither spot, so a move and a stay can be told apart.
    for (nh::SceneObject* o : {&one, &two, &none}) {
        o->transform().setPosition({9.f, 9.f, 9.f});
        o->transform().setEulerAngles({0.f, 45.f, 0.f});
    }
    one.addComponent<RandomPositon>().positions = {nh::Ref<nh::SceneObject>(&spotB)};
    two.addComponent<RandomPositon>().positions = {nh::Ref<nh::SceneObject>(&spotA), nh::Ref<nh::SceneObject>(&spotB)};
    none.addComponent<RandomPositon>();
    world.stepFrame();
    EXPECT_EQ(one.transform().position(), spotB.transform().position());
    // No seed is set here, so either spot is accepted.
    const glm::vec3 p = two.transform().position();
    EXPECT_TRUE(p == spotA.transform().position() || p == spotB.transform().position());
    EXPECT_NEAR(two.transform().eulerAngles().y, 45.f, 1e-3f);
    EXPECT_EQ(none.transform().position(), glm::vec3(9.f, 9.f, 9.f));
}

}  // namespace
}  // namespace game
