/*
 * Checks that the registry can find the game's components by name and can read, write and call
 * their members through it. The fixture registers the engine's types, then the game's, and keeps
 * the log lines that report one name used for two C++ types. The tests then look up names and work
 * on live components, comparing the results with the C++ fields.
 */
#include "HouseFixture.h"
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"
#include "game/interactables/Door.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/PickableObject.h"

namespace game {
namespace {

// Scenes, scenarios and action lists reach these components by their names.
struct Registered : testing::House {
    Registered() {
        // The capture must exist before the registration calls, since a clash is reported through
        // the log. It ends with the constructor, so matching lines are copied into clashes.
        nh::LogCapture cap;
        nh::content::registerEngineTypes(registry);
        registerGameTypes(registry);
        for (const auto& line : cap.lines())
            if (line.text.find("registered for two C++ types") != std::string::npos) clashes.push_back(line.text);
    }
    nh::content::Registry registry;
    std::vector<std::string> clashes;
};

TEST_F(Registered, EveryComponentOfTheHouseIsKnownByItsName) {
    for (const char* name :
         {"ItemBase", "InteractableObject", "Paper", "PickableObject", "Key", "Door", "OpenDoor", "RandomCode",
          "RandomCodeInLibrary", "CodeNumber", "KeyPadController", "KeyController", "Keypad", "CanvasInteract",
          "KeyPadRay", "FuseController", "InventoryController_Fuse", "RaycastManager_Fuse", "ElectricObject",
          "LightSwitch", "Tivi", "Projector", "Rotater", "LightBehavior", "RecorderSwitch", "FlashLightSwitchColor",
          "InventoryManager", "InventoryItem", "PlayerInventory", "InventoryUIScriptableObject", "InventoryUI",
          "InventoryElement", "ItemListPos", "ListPotionRandom", "RandomPositon", "RandomPositonItem",
          "TextMessageControl", "CanvasPaper", "Sound", "AudioManager_Fuse", "AnalyticsManager",
          "AnalyticEventSender", "AnalyticEventItem"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(clashes.empty()) << clashes.front();
    // Derived kinds carry their bases' fields and operations.
    EXPECT_NE(registry.find("Paper")->field("ID"), nullptr);
    // OnPickUp and SwitchOnOff are looked up on the derived entries themselves, so a caller need
    // not know which base declares them.
    EXPECT_NE(registry.find("Key")->method("OnPickUp"), nullptr);
    EXPECT_NE(registry.find("Projector")->method("SwitchOnOff"), nullptr);
}

TEST_F(Registered, FieldsAndOperationsWorkByName) {
    nh::SceneObject& o = world.createObject("Door");
    auto& d = o.addComponent<Door>();
    EXPECT_EQ(registry.get(d, "LerpDuration")->asDouble(), 1.0);
    EXPECT_EQ(registry.get(d, "messageLock")->asString(), "The door is locked");
    // An enum field accepts the name of its value as text, and the next check confirms that the
    // C++ field really changed.
    EXPECT_TRUE(registry.set(d, "_DoorActionType", nh::Value("LerpRotation")));
    EXPECT_EQ(d._DoorActionType, DoorActionType::LerpRotation);
    // The number passes through an nh::Value and arrives as the method's int argument, which ends
    // up in ID.
    EXPECT_TRUE(registry.invoke(d, "SetDoorID", nh::Value(4)));
    EXPECT_EQ(d.ID, 4);

    auto& item = world.createObject("Fuse").addComponent<PickableObject>();
    EXPECT_EQ(registry.get(item, "sfxPickUp")->asString(), "PickupSFX");
    EXPECT_EQ(registry.get(item, "layerNumber")->asInt(), 21);

    auto& box = world.createObject("Box").addComponent<FuseController>();
    // In C++ this field is an observable read through value(). By name it gives the plain bool
    // inside, and a box without power gives false.
    EXPECT_FALSE(registry.get(box, "isHaveElectric")->asBool(true));

    // The same holds for CurrentItem: the call by name changes the observable, and reading it by
    // name returns the new number.
    EXPECT_TRUE(registry.invoke(*inventory, "ChangeCurrentItem", nh::Value(2)));
    EXPECT_EQ(registry.get(*inventory, "CurrentItem")->asInt(), 2);
}

}  // namespace
}  // namespace game
