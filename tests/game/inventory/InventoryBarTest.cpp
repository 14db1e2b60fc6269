/*
 * Checks the bar that shows one icon for each item the player has held. A change of the manager's
 * current item makes InventoryUI copy the icon template into the row and pick a sprite by item
 * number; clicking an icon sends its number back to the manager. A change of RemovedItem makes the
 * matching icon go away. New icons need a frame to start before they react to clicks or removals.
 */
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/inventory/InventoryElement.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventoryUI.h"
#include "game/inventory/InventoryUIScriptableObject.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The icon template: an image with a button and an InventoryElement.
class IconTemplate : public nh::ObjectTemplate {
public:
    const std::string& name() const override { return name_; }
    // Builds the icon under the given parent and returns a pointer to an object that belongs to
    // the world. The bar fills in the sprite and the item number afterwards.
    nh::SceneObject* instantiate(nh::World& world, nh::SceneObject* parent) const override {
        nh::SceneObject& o = world.createObject("Icon", parent);
        o.addComponent<nh::Image>();
        o.addComponent<nh::Button>();
        o.addComponent<InventoryElement>();
        return &o;
    }

private:
    std::string name_ = "Icon";
};

struct InventoryBar : ::testing::Test {
    InventoryBar() {
        // The manager is reached through a static that outlives a test's world, so it is cleared
        // before a new manager is made and again in the destructor.
        InventoryManager::ResetStatics();
        world.createScene("Level");
        manager = &world.createObject("Inventory").addComponent<InventoryManager>();
        auto sprites = std::make_shared<InventoryUIScriptableObject>();
        // The place in the list is the item number: 0 is key, 1 is fuse, 2 is torch, and 3 exists
        // but holds no sprite.
        sprites->itemImages = {nh::Sprite::make("key"), nh::Sprite::make("fuse"), nh::Sprite::make("torch"), nullptr};
        nh::SceneObject& bar = world.createObject("Bar");
        container = &world.createObject("Row", &bar);
        ui = &bar.addComponent<InventoryUI>();
        ui->inventoryUIScriptable = sprites;
        ui->inventoryPrefab = std::make_shared<IconTemplate>();
        ui->container = container;
        world.stepFrame();
    }
    // The body runs before the members are destroyed, so the statics are cleared while the world
    // still exists.
    ~InventoryBar() override { InventoryManager::ResetStatics(); }

    // The icons under the row, in order, as "id:sprite".
    std::vector<std::string> icons() const {
        std::vector<std::string> out;
        for (nh::SceneObject* c : container->children()) {
            // An icon marked for destruction can still be among the children until the frame ends,
            // so it is left out.
            if (c->destroying()) continue;
            auto* e = c->getComponent<InventoryElement>();
            auto* img = c->getComponent<nh::Image>();
            out.push_back(std::to_string(e->Id()) + ":" + (img->sprite ? img->sprite->name() : "none"));
        }
        return out;
    }
    // Indexes the raw child list, which may include icons being destroyed, and does no range
    // check. The index must be below the number of children.
    InventoryElement* icon(std::size_t i) const { return container->children()[i]->getComponent<InventoryElement>(); }

    nh::World world;
    InventoryManager* manager = nullptr;
    InventoryUI* ui = nullptr;
    nh::SceneObject* container = nullptr;
};

using Icons = std::vector<std::string>;

TEST_F(InventoryBar, AnItemGetsAnIconTheFirstTimeItBecomesCurrent) {
    EXPECT_EQ(icons(), Icons{}) << "the current item -1 gives no icon";
    manager->ChangeCurrentItem(0);
    manager->ChangeCurrentItem(2);
    EXPECT_EQ(icons(), (Icons{"0:key", "2:torch"}));
    // Going back to 0, to no item and to 2 again adds nothing, so the row keeps two icons in the
    // order of first use.
    manager->ChangeCurrentItem(0);
    manager->ChangeCurrentItem(-1);
    manager->ChangeCurrentItem(2);
    EXPECT_EQ(icons(), (Icons{"0:key", "2:torch"}));
}

TEST_F(InventoryBar, TappingAnIconMakesItsItemCurrentWithoutANewIcon) {
    manager->ChangeCurrentItem(0);
    manager->ChangeCurrentItem(2);
    world.stepFrame();
    // Item 2 is current at this point, so the click on the first icon is a real change to 0.
    icon(0)->buttonWidget()->click();
    EXPECT_EQ(manager->CurrentItem.value(), 0);
    EXPECT_EQ(icons().size(), 2u);
}

TEST_F(InventoryBar, AUsedItemLosesItsIconAndAnIdSeenBeforeNeverGetsOneAgain) {
    manager->ChangeCurrentItem(0);
    manager->ChangeCurrentItem(2);
    manager->ChangeCurrentItem(0);
    world.stepFrame();  // icons start and listen to the removed item
    manager->RemovedItem = 0;
    world.stepFrame();
    EXPECT_EQ(icons(), Icons{"2:torch"});
    EXPECT_EQ(manager->CurrentItem.value(), 0) << "removal does not change the current item";
    // Item 0 is still current after its removal, and setting an equal value notifies nobody.
    // Switching to 2 first makes the return to 0 a real change that the bar gets to see.
    manager->ChangeCurrentItem(2);
    manager->ChangeCurrentItem(0);  // picked up again: seen before, so no icon
    world.stepFrame();
    EXPECT_EQ(icons(), Icons{"2:torch"});
}

TEST_F(InventoryBar, AnIdWithoutASpriteLeavesABareCopy) {
    const struct {
        int item;
        bool warns;
    } cases[] = {{3, false}, {9, true}};  // an empty entry; beyond the list
    for (const auto& c : cases) {
        nh::LogCapture cap;
        manager->ChangeCurrentItem(c.item);
        // Both bad numbers leave a copy with no sprite and the number -1. Item 3 is inside the
        // list of four and passes quietly, while 9 lies beyond it and logs a warning.
        EXPECT_EQ(icons().back(), "-1:none") << "item " << c.item;
        EXPECT_EQ(cap.containsSubstring("no icon sprite for item"), c.warns) << "item " << c.item;
    }
    manager->ChangeCurrentItem(1);
    EXPECT_EQ(icons().back(), "1:fuse") << "the bar goes on after a bad entry";
}

}  // namespace
}  // namespace game
