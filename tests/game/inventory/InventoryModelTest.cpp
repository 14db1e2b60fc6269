/*
 * Checks the inventory manager and the models shown in the player's hand. The manager holds the
 * current and the removed item as observables; InventoryItem listens to both and shows the model
 * whose place matches the current number, or none. The manager is also reached through a static
 * Instance, so the later tests cover what happens when it is destroyed, doubled or replaced in a
 * new scene. PlayerInventory is a plain list tested without a world.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/PlayerInventory.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A manager and a held-item object with three models (items 0, 1, 2).
struct InventoryModel : ::testing::Test {
    InventoryModel() {
        InventoryManager::ResetStatics();
        world.createScene("Level");
        nh::SceneObject& m = world.createObject("Inventory");
        canvas = &m.addComponent<nh::Canvas>();
        manager = &m.addComponent<InventoryManager>();
        nh::SceneObject& hand = world.createObject("Hand");
        // The models are created before InventoryItem is added, and their order under the hand
        // gives them their item numbers. The component collects them itself, as no list is filled
        // here.
        for (const char* name : {"Key", "Fuse", "Torch"}) models.push_back(&world.createObject(name, &hand));
        held = &hand.addComponent<InventoryItem>();
        world.stepFrame();
    }
    ~InventoryModel() override { InventoryManager::ResetStatics(); }

    // Which models are visible, as a string of 0/1 (model 0 first).
    std::string visible() const {
        // With item 2 in hand the string is 001, so one comparison covers the shown model and the
        // hidden ones.
        std::string s;
        for (auto* m : models) s += m->activeSelf() ? '1' : '0';
        return s;
    }

    nh::World world;
    nh::Canvas* canvas = nullptr;
    InventoryManager* manager = nullptr;
    InventoryItem* held = nullptr;
    std::vector<nh::SceneObject*> models;
};

TEST_F(InventoryModel, StartsWithNoItemNoModelAndItsCanvasHidden) {
    EXPECT_EQ(InventoryManager::Instance.get(), manager);
    EXPECT_EQ(manager->CurrentItem.value(), -1);
    EXPECT_EQ(manager->RemovedItem.value(), -1);
    EXPECT_EQ(visible(), "000");
    EXPECT_EQ(held->itemList.size(), 3u);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(InventoryModel, TheModelFollowsTheCurrentItem) {
    const struct {
        int item;
        // The steps go up, down, to no item and back, so a model left visible from an earlier step
        // would show as a second 1.
        const char* shown;
    } steps[] = {{0, "100"}, {2, "001"}, {1, "010"}, {-1, "000"}, {2, "001"}};
    for (const auto& s : steps) {
        manager->ChangeCurrentItem(s.item);
        EXPECT_EQ(visible(), s.shown) << "item " << s.item;
    }
}

TEST_F(InventoryModel, SettingTheSameItemRunsNoHandler) {
    manager->ChangeCurrentItem(1);
    models[1]->setActive(false);  // a handler run would show it again
    manager->ChangeCurrentItem(1);
    EXPECT_EQ(visible(), "000");
}

TEST_F(InventoryModel, RemovingHidesEveryModelAndKeepsTheCurrentItem) {
    manager->ChangeCurrentItem(2);
    // Assigning to the observable notifies its listeners, which is how the hand learns that the
    // item was used.
    manager->RemovedItem = 2;
    EXPECT_EQ(visible(), "000");
    EXPECT_EQ(manager->CurrentItem.value(), 2) << "a second lock with ID 2 still accepts it";
    // A second lock using the same ID does not notify again.
    int notified = 0;
    // Subscribing calls the handler at once with the current value 2. Assigning 2 again is no
    // change, so the count stays at 1.
    manager->RemovedItem.subscribe(nullptr, [&](const int&) { ++notified; });
    manager->RemovedItem = 2;
    EXPECT_EQ(notified, 1) << "only the subscription's first delivery";
}

TEST_F(InventoryModel, AnItemWithoutAModelHidesAllWarnsAndLaterItemsStillShow) {
    // Item 1 is shown first, so the 000 below proves that the unknown item hid a model that was
    // visible.
    manager->ChangeCurrentItem(1);
    nh::LogCapture cap;
    manager->ChangeCurrentItem(7);
    EXPECT_EQ(visible(), "000");
    EXPECT_TRUE(cap.containsSubstring("no model for item 7"));
    manager->ChangeCurrentItem(0);
    EXPECT_EQ(visible(), "100");
}

TEST_F(InventoryModel, StaticHelpersDoNothingWithoutAManager) {
    world.destroy(manager->object());
    // The destroyed manager is gone after this frame, and Instance then tests as false instead of
    // pointing at a dead object.
    world.stepFrame();
    EXPECT_FALSE(InventoryManager::Instance);
    EXPECT_EQ(InventoryManager::CurrentItemOrNone(), -1);
    nh::LogCapture cap;
    InventoryManager::SetCurrentItem(3);
    InventoryManager::SetRemovedItem(3);
    // Each of the two setters logs one line, while reading the current item logs nothing and gives
    // -1.
    EXPECT_EQ(cap.lines().size(), 2u);
}

TEST_F(InventoryModel, ASecondManagerRemovesItselfWhileTheFirstLives) {
    nh::SceneObject& o = world.createObject("SecondInventory");
    o.addComponent<InventoryManager>();
    // The second manager's whole object is removed by the end of this frame, and Instance still
    // names the first.
    world.stepFrame();
    EXPECT_EQ(InventoryManager::Instance.get(), manager);
    EXPECT_EQ(world.findObjectByName("SecondInventory"), nullptr);
}

TEST_F(InventoryModel, ANewSceneStartsWithItsOwnEmptyManager) {
    manager->ChangeCurrentItem(2);
    // The old scene is remembered before the switch, because activeScene() names the new one
    // afterwards. The new scene becomes active before the old one is unloaded.
    nh::Scene& level = *world.activeScene();
    world.setActiveScene(world.createScene("Next"));
    world.unloadScene(level);
    world.stepFrame();
    auto& next = world.createObject("Inventory").addComponent<InventoryManager>();
    // Instance is set as soon as the component is added, since no frame passes before this check.
    // The item 2 of the old scene does not carry over.
    EXPECT_EQ(InventoryManager::Instance.get(), &next);
    EXPECT_EQ(next.CurrentItem.value(), -1);
}

TEST(PlayerInventory, AnswersWhetherItsListHoldsAnItem) {
    PlayerInventory p;
    // A new inventory has an empty list, so even item 0 is not found.
    EXPECT_FALSE(p.IsHaveItemUnlock(0));
    p.items = {3, 5};
    EXPECT_TRUE(p.IsHaveItemUnlock(5));
    EXPECT_FALSE(p.IsHaveItemUnlock(4));
}

}  // namespace
}  // namespace game
