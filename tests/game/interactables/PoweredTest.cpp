/*
 * Checks how devices react to the power that a fuse box switches on, and to the item the player
 * holds. The fixture's box lacks one fuse; powerUp supplies it and runs the box's check, after
 * which switches, projector and lamps respond. Devices built by the device helper begin with their
 * targets shown or hidden according to isOn, then change them through Interact. The recorder and
 * the flashlight colour are tested here as well, without turning the power on.
 */
#include "HouseFixture.h"
#include "engine/render/Light.h"
#include "game/interactables/FlashLightSwitchColor.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/interactables/LightBehavior.h"
#include "game/interactables/LightSwitch.h"
#include "game/interactables/Projector.h"
#include "game/interactables/RecorderSwitch.h"
#include "game/interactables/Rotater.h"
#include "game/interactables/Tivi.h"

namespace game {
namespace {

// A level with a fuse box (whose slots 1 to 3 are filled) and a fuse counter, so
// one fuse brings the power.
struct Powered : testing::House {
    Powered() {
        nh::SceneObject& inv = world.createObject("FuseInventory");
        inv.setTag("FuseInventory");
        counter = &inv.addComponent<InventoryController_Fuse>();
        nh::SceneObject& b = world.createObject("FuseBox");
        b.setActive(false);
        box = &b.addComponent<FuseController>();
        // Three slots are marked as filled before the box becomes active, so a single fuse from
        // the counter completes it.
        box->fuse1Bool = box->fuse2Bool = box->fuse3Bool = true;
        b.setActive(true);
    }
    // Sets the counter to one fuse instead of adding one, so a second call starts from the same
    // count. ASSERT_TRUE leaves this helper on failure but does not end the calling test, which
    // runs on without power.
    void powerUp() {
        counter->inventoryFuses = 1;
        box->CheckFuseBox();
        ASSERT_TRUE(box->isHaveElectric.value());
    }
    // A device of kind T with two lamps as its targets, fields set before it starts.
    template <class T>
    T& device(const char* name, int id = -1, bool startsOn = false, int targets = 2) {
        nh::SceneObject& o = world.createObject(name);
        auto& d = o.addComponent<T>();
        d.ID = id;
        d.isOn = startsOn;
        d.textMessage = "There is no power";
        d.textMessage2 = "It needs a plug";
        // The lamps are created active, so a device that starts off has to hide them itself. The
        // frame below gives it the chance to do so.
        for (int i = 0; i < targets; ++i) d.tartgetObject.emplace_back(&world.createObject(std::string(name) + "Lamp"));
        world.stepFrame();
        return d;
    }
    // An empty target list counts as on here and as off in targetsOff, so neither helper says
    // anything about a device without targets.
    static bool targetsOn(const ElectricObject& d) {
        bool all = true;
        for (auto& t : d.tartgetObject) all = all && t->activeSelf();
        return all;
    }
    static bool targetsOff(const ElectricObject& d) {
        for (auto& t : d.tartgetObject)
            if (t->activeSelf()) return false;
        return true;
    }

    InventoryController_Fuse* counter = nullptr;
    FuseController* box = nullptr;
};

TEST_F(Powered, ALightSwitchNeedsPowerThenTogglesOnEveryTap) {
    auto& sw = device<LightSwitch>("Switch");
    EXPECT_TRUE(targetsOff(sw));
    sw.Interact();
    EXPECT_EQ(message(), "There is no power");
    EXPECT_TRUE(targetsOff(sw));
    powerUp();
    // The first powered tap must turn the switch on, which also proves that the tap without power
    // did not flip isOn in secret.
    for (bool on : {true, false, true}) {
        sw.Interact();
        EXPECT_EQ(sw.isOn, on);
        // A different helper is used for each state, because a mix of lit and dark lamps must fail
        // in both.
        EXPECT_EQ(on ? targetsOn(sw) : targetsOff(sw), true);
    }
}

TEST_F(Powered, ASwitchClicksWhereItIsAtEveryPressWithPowerOrWithout) {
    nh::SceneObject& o = world.createObject("Kitchen Switch");
    o.transform().setPosition({-4.3f, 1.3f, -1.62f});
    auto& src = o.addComponent<nh::AudioSource>();
    src.playOnAwake = false;
    src.spatialBlend = 1.f;
    auto& sw = o.addComponent<LightSwitch>();
    sw.switchSound = world.system<nh::AudioSystem>().clip("switch_click");
    sw.tartgetObject.emplace_back(&world.createObject("Kitchen Lamp"));
    world.stepFrame();
    sw.Interact();  // no power: a click, and nothing lights
    powerUp();
    sw.Interact();
    const auto clicks = world.system<nh::AudioSystem>().recording()->starts("switch_click");
    // Entry 0 is the press without power and entry 1 the press with it. Two starts show that the
    // click does not depend on the power.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].position, glm::vec3(-4.3f, 1.3f, -1.62f));
    EXPECT_EQ(clicks[1].spatialBlend, 1.f);
    EXPECT_TRUE(sw.isOn);
}

// The starting state is applied without asking for power; power matters once somebody presses the
// switch.
TEST_F(Powered, ADeviceThatStartsOnShowsItsTargetsWithoutPower) {
    auto& tv = device<Tivi>("Tivi", -1, true);
    EXPECT_TRUE(targetsOn(tv));
    EXPECT_FALSE(tv.hasElectric());
}

TEST_F(Powered, ADeviceWithAnItemTogglesWithItAndReportsTheRemovalOnce) {
    auto& tv = device<Tivi>("Tivi", 2);
    powerUp();
    int removals = 0;
    // Subscribing delivers the current value at once, which is -1 here. Counting just the value 2
    // keeps that first delivery out of the result.
    inventory->RemovedItem.subscribe(nullptr, [&](const int& v) { removals += v == 2; });
    inventory->ChangeCurrentItem(2);
    tv.Interact();
    EXPECT_TRUE(tv.isOn);
    EXPECT_EQ(removed(), 2);
    tv.Interact();
    EXPECT_FALSE(tv.isOn) << "the current item is still 2, so it toggles back";
    EXPECT_EQ(removals, 1) << "the removed item did not change the second time";
    // Item 5 does not match the device's ID 2, so the tap changes nothing and shows the second
    // message, although there is power.
    inventory->ChangeCurrentItem(5);
    tv.Interact();
    EXPECT_FALSE(tv.isOn);
    EXPECT_EQ(message(), "It needs a plug");
}

TEST_F(Powered, ADeviceWithoutTargetsDoesNothingWithPower) {
    // An ID of -1 asks for no item, while 3 asks for the item made current below. Power and item
    // are therefore both in order, and the missing targets alone keep the device off.
    const int ids[] = {-1, 3};
    for (int id : ids) {
        auto& d = device<LightSwitch>("Empty", id, false, 0);
        powerUp();
        inventory->ChangeCurrentItem(3);
        d.Interact();
        EXPECT_FALSE(d.isOn);
        EXPECT_FALSE(messageShown());
        EXPECT_EQ(removed(), -1) << "id " << id;
    }
}

TEST_F(Powered, TheProjectorsReelsAndSoundFollowItsSwitch) {
    nh::SceneObject& o = world.createObject("Projector");
    o.setActive(false);
    auto& p = o.addComponent<Projector>();
    p.audio = testing::clip("projector", 2.f);
    p.tartgetObject.emplace_back(&world.createObject("Beam"));
    Rotater* reels[2];
    for (int i = 0; i < 2; ++i) {
        nh::SceneObject& reel = world.createObject("Reel" + std::to_string(i));
        reels[i] = &reel.addComponent<Rotater>();
        reels[i]->EulerSpeed = {0.f, 0.f, 2.f};
        // The reels start disabled, so any turning seen later was started by the projector.
        reels[i]->setEnabled(false);
        (i == 0 ? p.rotater1 : p.rotater2) = &reel;
    }
    o.setActive(true);
    world.stepFrame();
    // The object was given no audio source, so the projector must have added one. The values below
    // are the ones it chose for that source.
    ASSERT_NE(p.audioSource.get(), nullptr);
    EXPECT_FLOAT_EQ(p.audioSource->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(p.audioSource->maxDistance, 2.5f);
    EXPECT_FLOAT_EQ(p.audioSource->minDistance, 1.f);
    EXPECT_FLOAT_EQ(p.audioSource->volume, 0.5f);

    powerUp();
    p.Interact();
    world.runFor(0.5);
    EXPECT_TRUE(p.audioSource->isPlaying());
    EXPECT_EQ(played("projector"), 1);
    const float turned = reels[0]->transform().eulerAngles().z;
    // At 2 degrees per frame, five frames give exactly 10, so passing this check takes at least
    // six turning frames.
    EXPECT_GT(turned, 10.f) << "2 degrees per frame";
    p.Interact();
    EXPECT_FALSE(p.audioSource->isPlaying());
    world.runFor(0.5);
    EXPECT_FALSE(reels[0]->enabled());
    EXPECT_FALSE(reels[1]->enabled());
    // Still one start after the switch-off, so turning the projector off does not begin the clip
    // again.
    EXPECT_EQ(played("projector"), 1);
}

TEST_F(Powered, AProjectorKeepsASourceOfItsOwnAsItIs) {
    nh::SceneObject& o = world.createObject("Projector");
    auto& own = o.addComponent<nh::AudioSource>();
    own.playOnAwake = false;
    // 40 differs clearly from the 2.5 that the projector gives a source it adds itself, so an
    // overwritten value would show.
    own.maxDistance = 40.f;
    auto& p = o.addComponent<Projector>();
    world.stepFrame();
    EXPECT_EQ(p.audioSource.get(), &own);
    EXPECT_FLOAT_EQ(own.maxDistance, 40.f);
}

TEST_F(Powered, LightsAndSpheresFollowThePower) {
    nh::SceneObject& withLight = world.createObject("Lamp");
    auto& light = withLight.addComponent<nh::Light>();
    withLight.addComponent<LightBehavior>();
    nh::SceneObject& bulbOnly = world.createObject("Bulb");
    nh::SceneObject& halo = world.createObject("Halo");
    // This object has no Light component, so the power can show through the sphere alone.
    bulbOnly.addComponent<LightBehavior>().sphere = &halo;
    world.stepFrame();
    EXPECT_FALSE(light.enabled());
    EXPECT_FALSE(halo.activeSelf());
    powerUp();
    // No frame is stepped after powerUp, so the lamps must react to the change of power itself and
    // not wait for their next update.
    EXPECT_TRUE(light.enabled());
    EXPECT_TRUE(halo.activeSelf());
}

TEST_F(Powered, TheRecorderStopsOnTheFirstTapAndPlaysFromTheStartOnTheSecond) {
    nh::SceneObject& o = world.createObject("Recorder");
    o.setActive(false);
    auto& src = o.addComponent<nh::AudioSource>();
    src.clip = testing::clip("recorder", 3.f);  // plays on awake, as the scene sets it
    auto& rec = o.addComponent<RecorderSwitch>();
    o.setActive(true);
    // One second of playing separates the two outcomes: resuming would report a time near 1.0,
    // while a fresh start reports almost 0.
    world.runFor(1.0);
    ASSERT_TRUE(src.isPlaying());
    rec.Interact();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(rec.isOn);
    rec.Interact();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_LT(src.time(), 0.01);
}

TEST_F(Powered, TheFlashlightTakesEitherColour) {
    nh::SceneObject& o = world.createObject("Flashlight");
    auto& light = o.addComponent<nh::Light>();
    auto& tint = o.addComponent<FlashLightSwitchColor>();
    tint.normalColor = {1.f, 1.f, 0.9f, 1.f};
    tint.redColor = {0.8f, 0.f, 0.f, 1.f};
    // The tint component starts in this frame, before a colour is asked of it.
    world.stepFrame();
    tint.SetRedColor();
    EXPECT_EQ(light.color, tint.redColor);
    tint.SetNormalColor();
    EXPECT_EQ(light.color, tint.normalColor);
}

}  // namespace
}  // namespace game
