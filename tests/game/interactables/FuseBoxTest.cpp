/*
 * Follows fuses from the counter of carried ones into the box and on to the lights, and checks the
 * aiming ray that collects a fuse and puts it in. Each CheckFuseBox() call tries to move one fuse
 * from the counter into a free slot; the fourth filled slot turns isHaveElectric on, and the
 * ceiling lights react to that value as subscribers. The FuseBox fixture builds the scene, two
 * small variants change how it starts, and FuseRay adds an eye, a crosshair and key input. The box
 * is activated only after its fields are set, because slots filled beforehand must show from the
 * start.
 */
#include "HouseFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameActions.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/interactables/LightBehavior.h"
#include "game/interactables/RaycastManager_Fuse.h"

namespace game {
namespace {

// A fuse box with four slots (fuse objects and lamps), its power-up sound, the
// fuse counter on the object tagged "FuseInventory", and three ceiling lights.
struct FuseBox : testing::House {
    // Slot numbers in filledAtStart count from 1. Without a counter, the counter member stays null
    // and no object carries the "FuseInventory" tag.
    explicit FuseBox(bool withCounter = true, std::initializer_list<int> filledAtStart = {}) {
        green = nh::Material::make("green");
        red = nh::Material::make("red");
        if (withCounter) {
            nh::SceneObject& inv = world.createObject("FuseInventory");
            inv.setTag("FuseInventory");
            counter = &inv.addComponent<InventoryController_Fuse>();
        }
        boxObj = &world.createObject("FuseBox");
        boxObj->setTag("FuseBox");
        boxObj->setActive(false);
        boxObj->transform().setPosition({0.f, 0.f, 6.f});
        boxObj->addComponent<nh::BoxCollider>();
        auto& hum = boxObj->addComponent<nh::AudioSource>();
        // Otherwise activating the box could play the clip by itself and spoil the counts of
        // "power_up".
        hum.playOnAwake = false;
        hum.clip = testing::clip("power_up", 1.f);
        box = &boxObj->addComponent<FuseController>();
        for (int k = 1; k <= 4; ++k) {
            nh::SceneObject& fuse = world.createObject("SlotFuse" + std::to_string(k), boxObj);
            fuse.setActive(false);
            nh::SceneObject& lamp = world.createObject("Lamp" + std::to_string(k), boxObj);
            lamp.addComponent<nh::MeshRenderer>().setSharedMaterial(red);
            fuses.push_back(&fuse);
            lamps.push_back(&lamp);
        }
        box->fuseObject1 = fuses[0], box->fuseObject2 = fuses[1], box->fuseObject3 = fuses[2], box->fuseObject4 = fuses[3];
        box->light1 = lamps[0], box->light2 = lamps[1], box->light3 = lamps[2], box->light4 = lamps[3];
        box->greenButton = green;
        box->redButton = red;
        // Pointers to the four separate flags, so that a slot number can pick one: {1, 2} sets
        // fuse1Bool and fuse2Bool.
        bool* slots[] = {&box->fuse1Bool, &box->fuse2Bool, &box->fuse3Bool, &box->fuse4Bool};
        for (int k : filledAtStart) *slots[k - 1] = true;
        boxObj->setActive(true);
        for (int i = 0; i < 3; ++i) {
            nh::SceneObject& l = world.createObject("CeilingLight" + std::to_string(i));
            l.addComponent<nh::Light>();
            l.addComponent<LightBehavior>();
            lights.push_back(l.getComponent<nh::Light>());
        }
        // The lights subscribe to the box by the end of this frame, ahead of any subscriber a test
        // adds later.
        world.stepFrame();
    }
    // "1100": slots 1 and 2 show a fuse and a green lamp.
    std::string slots() const {
        std::string s;
        for (int k = 0; k < 4; ++k) {
            const bool shown = fuses[k]->activeSelf();
            const bool lit = lamps[k]->getComponent<nh::MeshRenderer>()->sharedMaterial() == green;
            // A fuse and a lamp that disagree give '?', which matches neither digit, so a
            // half-updated slot fails the comparison.
            s += shown && lit ? '1' : (!shown && !lit ? '0' : '?');
        }
        return s;
    }
    int litLights() const {
        int n = 0;
        for (auto* l : lights) n += l->enabled();
        return n;
    }
    // Steps a frame before counting, so that a sound requested just before the call is included.
    // The result is the total since the fixture was built, not since the last call.
    int zaps() {
        world.stepFrame();
        return played("ZapSFX");
    }

    InventoryController_Fuse* counter = nullptr;
    nh::SceneObject* boxObj = nullptr;
    FuseController* box = nullptr;
    std::vector<nh::SceneObject*> fuses, lamps;
    std::vector<nh::Light*> lights;
    nh::MaterialRef green, red;
};

TEST_F(FuseBox, ThreeFusesFillThreeSlotsWithoutPower) {
    EXPECT_EQ(litLights(), 0) << "lights are dark until the power comes";
    counter->inventoryFuses = 3;
    for (int i = 0; i < 3; ++i) box->CheckFuseBox();
    EXPECT_EQ(slots(), "1110");
    EXPECT_EQ(zaps(), 3);
    EXPECT_EQ(counter->inventoryFuses, 0);
    EXPECT_FALSE(box->isHaveElectric.value());
    EXPECT_EQ(played("power_up"), 0);
}

TEST_F(FuseBox, TheFourthFusePowersTheBoxAndEveryLightInTheSameFrame) {
    counter->inventoryFuses = 4;
    for (int i = 0; i < 3; ++i) box->CheckFuseBox();
    int litWhenPowered = -1;
    box->isHaveElectric.subscribe(nullptr, [&](const bool& b) {
        // Subscribing delivers the current value straight away. That first false is filtered out
        // here, and -1 remains if the power never comes.
        if (b) litWhenPowered = litLights();
    });
    box->CheckFuseBox();
    EXPECT_TRUE(box->isHaveElectric.value());
    EXPECT_EQ(litLights(), 3);
    EXPECT_EQ(litWhenPowered, 3) << "the lights subscribed first and switched inside the power-up";
    EXPECT_EQ(slots(), "1111");
    EXPECT_EQ(zaps(), 4);
    EXPECT_EQ(played("power_up"), 1);
}

TEST_F(FuseBox, TryingWithoutAFuseZapsOnlyBeforeThePowerIsOn) {
    box->CheckFuseBox();
    box->CheckFuseBox();
    EXPECT_EQ(zaps(), 2);
    EXPECT_EQ(slots(), "0000");
    counter->inventoryFuses = 4;
    for (int i = 0; i < 4; ++i) box->CheckFuseBox();
    // Six by now: two tries without a fuse and four fuses put in.
    const int afterPower = zaps();
    box->CheckFuseBox();  // no fuse, power on: silence
    counter->inventoryFuses = 1;
    box->CheckFuseBox();  // a fuse, no free slot: silence, and it stays counted
    EXPECT_EQ(zaps(), afterPower);
    EXPECT_EQ(counter->inventoryFuses, 1);
    EXPECT_EQ(played("power_up"), 1);
}

// TEST_F creates its fixture without arguments, so each other way of calling the FuseBox
// constructor needs a type of its own.
struct FuseBoxFilledAtStart : FuseBox {
    FuseBoxFilledAtStart() : FuseBox(true, {1, 2}) {}
};

TEST_F(FuseBoxFilledAtStart, SlotsFilledInTheSceneShowAndCountTowardTheFour) {
    EXPECT_EQ(slots(), "1100");
    EXPECT_FALSE(box->isHaveElectric.value());
    // Two slots are filled already, so two more fuses are enough to reach four.
    counter->inventoryFuses = 2;
    box->CheckFuseBox();
    box->CheckFuseBox();
    EXPECT_TRUE(box->isHaveElectric.value());
}

struct FuseBoxWithoutCounter : FuseBox {
    FuseBoxWithoutCounter() : FuseBox(false) {}
};

TEST_F(FuseBoxWithoutCounter, WarnsWhereTheCounterIsNeededAndGoesOn) {
    // Capturing starts after the fixture's first frame, so the warning found below comes from the
    // try itself and not from the start of the box.
    nh::LogCapture cap;
    box->CheckFuseBox();
    EXPECT_TRUE(cap.containsSubstring("no object tagged \"FuseInventory\""));
    EXPECT_EQ(zaps(), 1) << "like a try without a fuse";
    EXPECT_EQ(slots(), "0000");
}

// The aiming ray at the origin, looking along +z at a fuse 3 m away (the box
// stands behind it at 6 m), with a wall to the side.
struct FuseRay : FuseBox {
    FuseRay() {
        game::GameActions::Define(world.system<nh::InputBindings>());  // E interacts
        fuse = &world.createObject("Fuse");
        fuse->setTag("Fuse");
        fuse->transform().setPosition({0.f, 0.f, 3.f});
        fuse->addComponent<nh::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        wall = &world.createObject("Wall");
        wall->transform().setPosition({4.f, 0.f, 0.f});
        wall->addComponent<nh::BoxCollider>();
        nh::SceneObject& crosshair = world.createObject("Crosshair");
        crosshairImage = &crosshair.addComponent<nh::Image>();
        eye = &world.createObject("Eye");
        // Kept inactive until the crosshair is assigned, so that the ray component starts with its
        // reference in place.
        eye->setActive(false);
        ray = &eye->addComponent<RaycastManager_Fuse>();
        ray->uiCrosshair = crosshairImage;
        eye->setActive(true);
        // Long enough for the ray to find the fuse, so each test begins aimed at it with a red
        // crosshair.
        world.runFor(0.1);
    }
    void look(glm::vec3 direction) {
        eye->transform().lookAt(eye->transform().position() + direction);
        world.runFor(0.05);
    }
    void pressE() {
        // The tap is only queued here; the frames that follow let the game read it and act on it.
        world.system<nh::Input>().scripted().tapKey("e");
        world.runFor(0.05);
    }
    nh::SceneObject* fuse = nullptr;
    nh::SceneObject* wall = nullptr;
    nh::SceneObject* eye = nullptr;
    nh::Image* crosshairImage = nullptr;
    RaycastManager_Fuse* ray = nullptr;
};

TEST_F(FuseRay, TakingAFuseCountsItPlaysThePickupAndRemovesIt) {
    EXPECT_EQ(crosshairImage->color, nh::colors::red);
    EXPECT_EQ(ray->raycasted_obj.get(), fuse);
    pressE();
    EXPECT_EQ(counter->inventoryFuses, 1);
    EXPECT_FALSE(fuse->activeSelf());
    EXPECT_EQ(played("PickupSFX"), 1);
    // Now the box is in the way of the ray: "e" puts the fuse in.
    world.runFor(0.1);
    // The taken fuse is inactive and no longer stops the ray, which now reaches the box 3 m
    // further on.
    EXPECT_EQ(ray->raycasted_obj.get(), boxObj);
    pressE();
    EXPECT_EQ(slots(), "1000");
    EXPECT_EQ(counter->inventoryFuses, 0);
}

TEST_F(FuseRay, TheCrosshairStaysRedOnOtherThingsAndTurnsWhiteOnNothing) {
    // The crosshair is already red from the fuse. Moving to a thing with no tag of its own must
    // not reset it; only hitting nothing does.
    look({1.f, 0.f, 0.f});  // the wall
    EXPECT_EQ(crosshairImage->color, nh::colors::red);
    EXPECT_TRUE(ray->isCrosshairActive);
    look({0.f, 1.f, 0.f});  // empty space
    EXPECT_EQ(crosshairImage->color, nh::colors::white);
    EXPECT_FALSE(ray->isCrosshairActive);
}

}  // namespace
}  // namespace game
