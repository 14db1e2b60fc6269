/*
 * Drives the path from looking at a thing to acting on it. Each frame a ray from the player's
 * camera picks the focused object, and UIManager shows its name and the interact button. A tap on
 * that button calls Interact on the focus. The hide and settings buttons go through GameController
 * to the static player state and the pause. Things are placed relative to the eye, and taps go
 * through the scripted input.
 */
#include "PlayerRig.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/IInteractable.h"
#include "game/player/PlayerInteract.h"
#include "game/player/UIManager.h"

namespace {

using game::PlayerInteract;
using game::UIManager;

// A thing the player can act on; counts its calls.
class Lever : public nh::Component, public game::IInteractable {
public:
    int used = 0;
    void Interact() override { ++used; }
};

struct Interaction : ::testing::Test {
    nh::World world;
    rig::Player p;
    PlayerInteract* pi = nullptr;
    UIManager* ui = nullptr;
    nh::Button* interact = nullptr;
    nh::Button* hide = nullptr;
    nh::Button* settings = nullptr;
    nh::Text* label = nullptr;
    nh::Image* transition = nullptr;
    game::GameController* gc = nullptr;

    // Buttons are 80 px square. Interact and Hide lie 120 px apart, so a tap on the middle of one
    // can't land on the other.
    nh::Button& button(nh::SceneObject& canvas, const std::string& name, glm::vec2 at) {
        auto& o = world.createObject(name, &canvas);
        o.addComponent<nh::RectTransform>().setFixed({0.f, 0.f}, at, {80.f, 80.f});
        o.addComponent<nh::Image>();
        return o.addComponent<nh::Button>();
    }

    void SetUp() override {
        rig::resetStatics();
        rig::floor(world);
        rig::Screen s = rig::screen(world);
        interact = &button(*s.canvas, "Interact", {1100.f, 200.f});
        hide = &button(*s.canvas, "Hide", {1100.f, 320.f});
        settings = &button(*s.canvas, "Settings", {1200.f, 650.f});
        label = &world.createObject("Name", s.canvas).addComponent<nh::Text>();
        transition = &world.createObject("Transition", s.canvas).addComponent<nh::Image>();
        // Starts out clear so that the black seen in the first test must come from the code under
        // test.
        transition->color = nh::colors::clear;
        // The image comes after the buttons on the same canvas and turns black, so it must not
        // catch the taps meant for them.
        transition->raycastTarget = false;

        // Scene-set fields are in place before the object is created, as a scene file does it.
        auto& manager = world.createObject("UI", s.canvas);
        manager.setActive(false);
        ui = &manager.addComponent<UIManager>();
        ui->interactButton = interact;
        ui->hideButton = hide;
        ui->settingButton = settings;
        ui->nameObjectText = label;
        ui->transition = transition;
        manager.setActive(true);
        gc = &world.createObject("GameController").addComponent<game::GameController>();
        p = rig::player(world);
        pi = &p.root->addComponent<PlayerInteract>();
        // With a reach of 3 m, things 2 m from the eye can be focused and a thing at 3.5 m can't.
        pi->lengthRaycastCamera = 3.f;
        world.runFrames(2);
    }
    void TearDown() override { rig::resetStatics(); }

    // Layer 21 is the one the ray focuses in these tests. Without a Lever the thing can still be
    // focused but has nothing to call.
    nh::SceneObject& thing(const std::string& name, glm::vec3 at, int layer, bool interactable = true) {
        auto& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setLocalPosition(at);
        o.addComponent<nh::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        if (interactable) o.addComponent<Lever>();
        return o;
    }
    // The player starts facing along z, so adding (0, 0, d) to this puts a thing straight ahead at
    // distance d.
    glm::vec3 eye() const { return p.camera->transform().position(); }
    // The click is queued as input, so its effect shows after frames have run. Those frames also
    // run the ray again, which can change the focus.
    void tap(nh::Button& b) {
        world.system<nh::Input>().scripted().click(b.screenRect().center());
        world.runFrames(2);
    }
};

TEST_F(Interaction, ScreenStartsBlackWithHideAndInteractButtonsHidden) {
    EXPECT_EQ(transition->color, nh::colors::black);
    EXPECT_FALSE(hide->object().activeSelf());
    EXPECT_FALSE(interact->object().activeSelf());
    EXPECT_EQ(label->text(), "");
    // The fixture sets none of these four links. The components have to find each other when they
    // start.
    EXPECT_EQ(pi->cam.get(), p.camera);
    EXPECT_EQ(pi->UIManager.get(), ui);
    EXPECT_EQ(ui->playerInteract.get(), pi);
    EXPECT_EQ(ui->gameController.get(), gc);
}

TEST_F(Interaction, TheRayFocusesTheNearestInteractiveThingThroughOtherLayers) {
    thing("Glass pane", eye() + glm::vec3(0, 0, 1.f), 0, false);
    thing("Old key", eye() + glm::vec3(0, 0, 2.f), 21);
    world.stepFrame();
    EXPECT_EQ(pi->interactObject.value().get(), world.findObjectByName("Old key"));
    EXPECT_EQ(label->text(), "Old key");
    EXPECT_TRUE(interact->object().activeSelf());
}

// The box is 0.5 m deep, so its near face is 3.25 m away and still out of reach.
TEST_F(Interaction, ThingsBeyondTheRaysLengthAreNotFocused) {
    thing("Far key", eye() + glm::vec3(0, 0, 3.5f), 21);
    world.runFrames(2);
    EXPECT_FALSE(pi->interactObject.value());
    EXPECT_FALSE(interact->object().activeSelf());
    EXPECT_EQ(label->text(), "");
}

TEST_F(Interaction, TurningFromOneThingToAnotherNotifiesOnceWithTheNewOne) {
    auto& left = thing("Left", eye() + glm::vec3(0, 0, 2.f), 21);
    auto& right = thing("Right", eye() + glm::vec3(2.f, 0, 0), 21);
    world.stepFrame();
    std::vector<nh::SceneObject*> seen;
    // Subscribing reports the current focus at once, which is why the list begins with the left
    // thing although it was focused earlier.
    pi->interactObject.subscribe(pi, [&](const nh::Ref<nh::SceneObject>& o) { seen.push_back(o.get()); });
    // At 0.2 degrees per pixel, 450 px are 90 degrees. The whole turn happens in one frame, so the
    // ray never rests on empty space and no empty focus is reported between the two things.
    p.fpc->m_MouseLook.LookMouse = {450.f, 0.f};  // 90 degrees to the right
    world.stepFrame();
    // The look value is applied again in every frame until it is cleared. Left as it was, the view
    // would turn past the second thing.
    p.fpc->m_MouseLook.LookMouse = {0.f, 0.f};
    world.runFrames(3);
    EXPECT_EQ(seen, (std::vector<nh::SceneObject*>{&left, &right}));
    EXPECT_EQ(label->text(), "Right");
}

TEST_F(Interaction, TappingInteractActsOnTheFocusedThingOnly) {
    auto& key = thing("Key", eye() + glm::vec3(0, 0, 2.f), 21);
    world.stepFrame();
    tap(*interact);
    EXPECT_EQ(key.getComponent<Lever>()->used, 1);

    // A focused thing without an interactable role shows its name and does nothing.
    world.destroy(key);
    auto& poster = thing("Poster", eye() + glm::vec3(0, 0, 1.5f), 21, false);
    world.runFrames(2);
    EXPECT_EQ(pi->interactObject.value().get(), &poster);
    EXPECT_EQ(label->text(), "Poster");
    // The poster has no Lever, so the tap must get through without a call, and the focus and the
    // name stay.
    tap(*interact);
    EXPECT_EQ(label->text(), "Poster");
}

TEST_F(Interaction, AFocusedThingDestroyedSinceTheLastRayCountsAsNoFocus) {
    auto& key = thing("Key", eye() + glm::vec3(0, 0, 2.f), 21);
    world.stepFrame();
    Lever* lever = key.getComponent<Lever>();
    world.destroy(key);  // picked up this frame; the ray has not run again yet
    // Clicks the button directly, because tap would run frames and the ray would then drop the key
    // before the check.
    ui->interactButton->click();
    EXPECT_EQ(lever->used, 0);
}

// Setting the shared flag shows or hides the button at once, with no frame in between. The two
// taps prove that the button toggles the state in both directions.
TEST_F(Interaction, TheHideButtonFollowsTheSharedFlagAndSwitchesTheState) {
    game::HidingObject::hideable = true;
    EXPECT_TRUE(hide->object().activeSelf());
    tap(*hide);
    EXPECT_EQ(game::GameController::playerState.value(), game::PlayerState::Hiding);
    tap(*hide);
    EXPECT_EQ(game::GameController::playerState.value(), game::PlayerState::Normal);
    game::HidingObject::hideable = false;
    EXPECT_FALSE(hide->object().activeSelf());
}

// Frames and taps go on while the time scale is 0, so the second tap does arrive. It must leave
// the pause as it is.
TEST_F(Interaction, TheSettingsButtonPausesAndDoesNotResume) {
    tap(*settings);
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_TRUE(game::GameController::isPaused.value());
    tap(*settings);
    EXPECT_TRUE(game::GameController::isPaused.value());
}

// Deactivating the player ends the ray's repeated tick, and activating it again does not restart
// it. So the name and the button stay on screen although the key itself has been destroyed.
TEST_F(Interaction, ADeactivatedPlayerStopsTheRayForGoodAndKeepsTheLastFocus) {
    auto& key = thing("Key", eye() + glm::vec3(0, 0, 2.f), 21);
    world.stepFrame();
    p.root->setActive(false);
    world.destroy(key);
    world.runFrames(2);
    p.root->setActive(true);
    world.runFrames(2);
    EXPECT_EQ(label->text(), "Key");
    EXPECT_TRUE(interact->object().activeSelf());
}

}  // namespace
