/*
 * Calls Interact() directly on things that are picked up, used or read, and reads the effects back
 * from the inventory, the message and note screens and the recorded sounds. Fields are filled in
 * right after a component is added, and a frame usually passes before the first use so that the
 * component has started. Destruction waits for the end of the frame, which several tests rely on
 * when an object's actions run after it was picked up. Actions that name a component and a method
 * need an invoker from the type registry, so the last two tests set one up first.
 */
#include "HouseFixture.h"
#include "app/AllTypes.h"
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"
#include "game/interactables/InteractableObject.h"
#include "game/interactables/Key.h"
#include "game/interactables/Paper.h"
#include "game/interactables/PickableObject.h"
#include "game/monetization/AnalyticEventItem.h"

namespace game {
namespace {

using Items = testing::House;

TEST_F(Items, PickingUpMakesTheItemCurrentPlaysItsSoundAndRemovesTheObject) {
    for (bool marked : {false, true}) {  // an analytics marker changes nothing
        // The first round leaves item 2 in hand; without this reset the second round could pass
        // without its pickup changing anything.
        inventory->ChangeCurrentItem(-1);
        nh::SceneObject& o = world.createObject("Rusty key");
        auto& item = o.addComponent<PickableObject>();
        if (marked) o.addComponent<AnalyticEventItem>();
        item.ID = 2;
        item.textMessage = "You found a key";
        testing::Counter picked;
        picked.attach(item.OnPick);
        world.stepFrame();
        // Nothing here sets a layer: the item moves its object to 21 when it starts. A Key, tested
        // further down, leaves the layer alone.
        EXPECT_EQ(o.layer(), 21);
        const int before = played("PickupSFX");

        item.Interact();
        EXPECT_EQ(current(), 2);
        EXPECT_EQ(picked.n, 1) << "actions still run on an object being destroyed";
        EXPECT_EQ(message(), "You found a key");
        // The reference turns false once the object is gone. The plain reference o must not be
        // used after the next frame.
        nh::Ref<nh::SceneObject> ref(&o);
        world.stepFrame();
        EXPECT_FALSE(ref) << "destroyed at the end of the frame";
        EXPECT_EQ(played("PickupSFX"), before + 1);
    }
}

TEST_F(Items, AnItemWithoutIdOnlySoundsActsAndTalks) {
    nh::SceneObject& o = world.createObject("Coin");
    auto& item = o.addComponent<PickableObject>();
    item.OnPickBehavior = PickableObject::Option::None;
    item.textMessage = "Just a coin";
    item.sfxPickUp = "ZapSFX";  // a scene may name another record
    testing::Counter picked;
    picked.attach(item.OnPick);
    // The coin's ID keeps its default, so both pickups must leave this 1 in place.
    inventory->ChangeCurrentItem(1);
    world.stepFrame();
    item.Interact();
    item.Interact();  // it stays and can be picked up again
    world.stepFrame();
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(picked.n, 2);
    EXPECT_EQ(message(), "Just a coin");
    EXPECT_EQ(played("ZapSFX"), 2);
    EXPECT_TRUE(o.activeSelf());
}

TEST_F(Items, PickingTheCurrentItemAgainSendsNoNotification) {
    inventory->ChangeCurrentItem(4);
    int notified = 0;
    inventory->CurrentItem.subscribe(nullptr, [&](const int&) { ++notified; });
    auto& item = world.createObject("Spare key").addComponent<PickableObject>();
    // The same ID as the item in hand, so picking it up writes an equal value, which is no change
    // to report.
    item.ID = 4;
    item.OnPickUp();
    EXPECT_EQ(notified, 1) << "only the subscription's own first delivery";
}

TEST_F(Items, AKeyKeepsTheLayerTheSceneGaveIt) {
    nh::SceneObject& o = world.createObject("Key");
    o.setLayer(3);
    o.addComponent<Key>();
    world.stepFrame();
    EXPECT_EQ(o.layer(), 3);
}

// One row of the table: the item the thing needs, the item in hand, what happens to it on use,
// then the expected results. An id of -1 needs nothing, a current of -1 is an empty hand, and a
// removedAfter of -1 means that no item was used up.
struct UsableCase {
    const char* what;
    int id;
    int current;
    ItemBase::Option option;
    bool used;
    int removedAfter;
    const char* messageAfter;
};

TEST_F(Items, AnInteractableObjectIsUsedOnlyWithItsItem) {
    const UsableCase cases[] = {
        {"right item, used up", 3, 3, ItemBase::Option::Destroy, true, 3, ""},
        {"right item, kept", 3, 3, ItemBase::Option::None, true, -1, ""},
        {"wrong item", 3, 5, ItemBase::Option::Destroy, false, -1, "It needs something"},
        {"no item", 3, -1, ItemBase::Option::Destroy, false, -1, "It needs something"},
        {"needs nothing", -1, 5, ItemBase::Option::Destroy, true, -1, "Done!"},
    };
    for (const UsableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh inventory for each row, since a 3 left in RemovedItem by the first row would
        // fail the next ones. The pointer is replaced too, because current() and removed() read
        // through it.
        InventoryManager::ResetStatics();
        inventory = &world.createObject("Inventory").addComponent<InventoryManager>();
        world.runFor(6.0);  // earlier messages are gone
        nh::SceneObject& o = world.createObject("Cupboard");
        auto& thing = o.addComponent<InteractableObject>();
        thing.ID = c.id;
        thing.OnUseOption = c.option;
        thing.onUseSound = testing::clip("creak");
        thing.textMessage = "It needs something";
        thing.TextMessageOnSuccess = "Done!";
        testing::Counter used, locked;
        used.attach(thing.OnUse);
        locked.attach(thing.OnLocked);
        inventory->ChangeCurrentItem(c.current);
        world.stepFrame();
        const int creaks = played("creak");

        thing.Interact();
        world.stepFrame();
        EXPECT_EQ(used.n, c.used ? 1 : 0);
        EXPECT_EQ(locked.n, c.used ? 0 : 1);
        EXPECT_EQ(played("creak"), creaks + (c.used ? 1 : 0));
        EXPECT_EQ(removed(), c.removedAfter);
        EXPECT_EQ(current(), c.current) << "using an item never changes the current item";
        EXPECT_EQ(message(), c.messageAfter);
        world.runFor(5.1);
        EXPECT_FALSE(messageShown()) << "messages last 5 seconds";
    }
}

TEST_F(Items, AnEmptyLockedMessageStillShowsTheMessageScreen) {
    auto& thing = world.createObject("Safe").addComponent<InteractableObject>();
    thing.ID = 1;
    world.stepFrame();
    thing.Interact();
    // message() gives the same result for a hidden screen and for an empty text, so the two are
    // checked separately.
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(messageText->text(), "");
}

TEST_F(Items, AUseSoundGetsASourceOfItsOwnAndTheObjectMovesToItsLayer) {
    nh::SceneObject& o = world.createObject("Radio");
    auto& sceneSource = o.addComponent<nh::AudioSource>();
    auto& thing = o.addComponent<InteractableObject>();
    thing.audioSource = &sceneSource;
    thing.onUseSound = testing::clip("static");
    thing.layerName = 12;
    world.stepFrame();
    EXPECT_EQ(o.layer(), 12);
    EXPECT_NE(thing.audioSource.get(), &sceneSource) << "a source set in the scene is replaced";
    // The scene's source stays on the object next to the new one; only the reference was changed.
    EXPECT_EQ(o.getComponents<nh::AudioSource>().size(), 2u);
}

TEST_F(Items, ANoteOpensTheNoteScreenWithItsTextEveryTime) {
    auto& note = world.createObject("Note").addComponent<Paper>();
    note.message = "The code is hidden in the library";
    world.stepFrame();
    for (int reading = 0; reading < 3; ++reading) {
        note.Interact();
        EXPECT_TRUE(paperCanvas->enabled());
        EXPECT_EQ(paperText->text(), "The code is hidden in the library");
        // Closing empties the text, so every reading has to write it again. The note found
        // canvasPaper by itself; the test never assigns it.
        note.canvasPaper->ClosePaper();
        EXPECT_EQ(paperText->text(), "");
    }
}

TEST_F(Items, AnItemWhoseOnPickReadsItsOwnNoteOpensTheNoteAsItGoes) {
    nh::content::registerAllTypes();  // scene actions reach components through the registry
    nh::SceneObject& o = world.createObject("Letter");
    auto& item = o.addComponent<PickableObject>();  // removed when picked up
    auto& note = o.addComponent<Paper>();
    note.message = "Meet me in the cellar";
    // The entry names its target by object, component type and method, so it works only with the
    // types registered above.
    item.OnPick.addEntry({nh::Ref<nh::SceneObject>(&o), "Paper", "Use", {}});
    world.stepFrame();
    item.Interact();
    EXPECT_TRUE(paperCanvas->enabled()) << "the object goes at the end of the frame; its actions still reach it";
    EXPECT_EQ(paperText->text(), "Meet me in the cellar");
    nh::Ref<nh::SceneObject> ref(&o);
    world.stepFrame();
    EXPECT_FALSE(ref);
}

TEST_F(Items, TwoObjectsWhoseUseUsesTheOtherStopWithOneError) {
    nh::content::Registry registry;
    nh::content::registerEngineTypes(registry);
    registerGameTypes(registry);
    registry.installActionInvoker();
    nh::SceneObject& a = world.createObject("Lever");
    nh::SceneObject& b = world.createObject("Bell");
    auto& lever = a.addComponent<InteractableObject>();
    auto& bell = b.addComponent<InteractableObject>();
    lever.OnUse.addEntry({nh::Ref<nh::SceneObject>(&b), "InteractableObject", "Interact", {}});
    bell.OnUse.addEntry({nh::Ref<nh::SceneObject>(&a), "InteractableObject", "Interact", {}});
    world.stepFrame();

    nh::LogCapture cap;
    // The lever's list uses the bell, whose list uses the lever again. That would start the
    // lever's list while it is still running, so the chain is cut there with a single error.
    lever.Interact();
    int errors = 0;
    for (const auto& line : cap.lines()) errors += line.level == nh::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(cap.containsSubstring("Action chain stopped: an action list runs itself again"));

    // The chain is over: the next use runs again (and stops again).
    cap.clear();
    bell.Interact();
    EXPECT_TRUE(cap.containsSubstring("Action chain stopped"));
    // The local registry ends with this test, so the global one is put back as the invoker for the
    // tests that run later.
    nh::content::Registry::global().installActionInvoker();
}

}  // namespace
}  // namespace game
