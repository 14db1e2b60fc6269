/*
 * Checks hiding from the trigger volume to the cameras, layers and touch controls. Entering a
 * volume marks that place and raises a flag shared by all places. GameController's SwichState then
 * toggles the static player state, and its listeners swap cameras, switch the player's light and
 * move the player between layers 9 and 0. The flag and the state are static, so each test resets
 * them.
 */
#include "PlayerRig.h"

#include "game/player/JoyStickHelper.h"
#include "game/player/PlayerHide.h"
#include "game/player/PlayerSettingLayer.h"
#include "game/player/PlayerSettingMode.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/SphereCollider.h"

namespace {

using game::GameController;
using game::HidingObject;
using game::PlayerState;

struct HidingPlace {
    nh::SceneObject* root = nullptr;
    HidingObject* hiding = nullptr;
    nh::SceneObject* camera = nullptr;
    nh::BoxCollider* volume = nullptr;
};

// Builds a place as a 2 m trigger cube with its camera as a child. hideCamera is filled in after
// the component is added but before a frame runs, so it is set by the time the place starts.
HidingPlace place(nh::World& world, const std::string& name, glm::vec3 at) {
    HidingPlace h;
    h.root = &world.createObject(name);
    h.root->transform().setLocalPosition(at);
    h.volume = &h.root->addComponent<nh::BoxCollider>();
    h.volume->isTrigger = true;
    h.volume->size = {2.f, 2.f, 2.f};
    h.camera = &world.createObject(name + "Camera", h.root);
    h.camera->addComponent<nh::Camera>();
    h.hiding = &h.root->addComponent<HidingObject>();
    h.hiding->hideCamera = h.camera;
    return h;
}

struct Hiding : ::testing::Test {
    nh::World world;
    rig::Player p;
    GameController* gc = nullptr;
    HidingPlace wardrobe, bed;

    void SetUp() override {
        rig::resetStatics();
        rig::floor(world);
        rig::screen(world);
        gc = &world.createObject("GameController").addComponent<GameController>();
        p = rig::player(world);
        p.root->addComponent<game::PlayerHide>();
        p.root->addComponent<game::PlayerSettingLayer>();
        wardrobe = place(world, "Wardrobe", {0.f, 1.f, 5.f});
        // The bed is 6 m to the side and each cube reaches 1 m from its centre, which leaves a gap
        // of 4 m. The player can't be in both places at once.
        bed = place(world, "Bed", {6.f, 1.f, 5.f});
        world.runFrames(2);
    }
    void TearDown() override { rig::resetStatics(); }

    // Teleports to the centre of the volume. The frames afterwards give physics the chance to
    // report the overlap, so the flags must not be read before them.
    void walkInto(const HidingPlace& h) {
        p.root->transform().setPosition(h.root->transform().position());
        world.runFrames(3);
    }
};

TEST_F(Hiding, HidingCamerasStartOffAndThePlayerOnTheClownsLayer) {
    EXPECT_FALSE(wardrobe.camera->activeSelf());
    EXPECT_FALSE(bed.camera->activeSelf());
    EXPECT_EQ(p.root->layer(), 9);
    EXPECT_FALSE(HidingObject::hideable.value());
}

TEST_F(Hiding, EnteringAndLeavingAVolumeSetsTheSharedFlag) {
    walkInto(wardrobe);
    EXPECT_TRUE(HidingObject::hideable.value());
    EXPECT_TRUE(wardrobe.hiding->hide);
    EXPECT_FALSE(bed.hiding->hide);
    // Ten metres back from the wardrobe's centre, clear of both volumes.
    p.root->transform().setPosition({0.f, 1.f, -5.f});
    world.runFrames(3);
    EXPECT_FALSE(HidingObject::hideable.value());
    EXPECT_FALSE(wardrobe.hiding->hide);
}

// The sphere sits at the wardrobe's centre, so it surely overlaps the trigger, and the missing tag
// is the one reason left for the flags to stay down.
TEST_F(Hiding, AColliderWithoutThePlayerTagChangesNothing) {
    auto& cat = world.createObject("Cat");
    cat.transform().setLocalPosition({0.f, 1.f, 5.f});
    cat.addComponent<nh::SphereCollider>();
    world.runFrames(3);
    EXPECT_FALSE(HidingObject::hideable.value());
    EXPECT_FALSE(wardrobe.hiding->hide);
}

TEST_F(Hiding, HidingSwitchesOnlyTheEnteredPlacesCameraAndMovesThePlayerOffLayerNine) {
    walkInto(wardrobe);
    gc->SwichState();
    EXPECT_EQ(GameController::playerState.value(), PlayerState::Hiding);
    EXPECT_TRUE(wardrobe.camera->activeSelf());
    EXPECT_FALSE(bed.camera->activeSelf());
    EXPECT_FALSE(p.camera->enabled());
    EXPECT_FALSE(p.light->enabled());
    // The layer has changed without a frame in between, because the listeners act inside
    // SwichState.
    EXPECT_EQ(p.root->layer(), 0);

    gc->SwichState();  // out again: everything back
    EXPECT_FALSE(wardrobe.camera->activeSelf());
    EXPECT_TRUE(p.camera->enabled());
    EXPECT_TRUE(p.light->enabled());
    EXPECT_EQ(p.root->layer(), 9);
}

// Four toggles go in and out of hiding twice. Neither place was entered, so neither camera may
// come on in either state.
TEST_F(Hiding, APlaceThePlayerNeverEnteredKeepsItsCameraOff) {
    for (int i = 0; i < 4; ++i) {
        gc->SwichState();
        EXPECT_FALSE(bed.camera->activeSelf());
        EXPECT_FALSE(wardrobe.camera->activeSelf());
    }
}

TEST_F(Hiding, ControlsAreOffWhileHidingAndAHeldDragDoesNotTurnThePlayerAfterwards) {
    auto& field = *world.findFirst<game::FixedTouchField>();
    p.root->addComponent<game::JoyStickHelper>();
    auto& in = world.system<nh::Input>().scripted();
    in.beginTouch(3, {900.f, 300.f});
    in.moveTouch(3, {920.f, 300.f}, 1);
    in.beginTouch(5, {150.f, 200.f});  // a finger holds the stick forward too
    world.runFrames(2);
    EXPECT_EQ(field.TouchDist, glm::vec2(20.f, 0.f));
    // The stick's centre is at (150, 150), as the movement tests use it too. A finger 50 px above
    // it gives half deflection, 0.5.
    EXPECT_NEAR(p.fpc->RunAxis.y, 0.5f, 1e-4f);

    walkInto(wardrobe);
    gc->SwichState();
    // Checked before another frame runs: switching to hiding itself must clear the drag, or the
    // old 20 px would still be there for the next reader.
    EXPECT_EQ(field.TouchDist, glm::vec2(0.f));
    // The finger moves 40 px while hidden and 40 px more after leaving. If either move still
    // counted, the player would turn on coming out.
    in.moveTouch(3, {960.f, 300.f});
    world.runFrames(2);
    gc->SwichState();
    in.moveTouch(3, {1000.f, 300.f});
    world.runFrames(3);
    // The fingers never let go, but their presses ended with the hiding.
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, glm::vec2(0.f));
    EXPECT_EQ(p.fpc->m_MouseLook.LookMouse, glm::vec2(0.f));
    EXPECT_EQ(p.fpc->RunAxis, glm::vec2(0.f));
}

// The state changed before this object existed, so no later change will notify it. Its layer is
// set to 9 by hand to make the switch to 0 visible.
TEST_F(Hiding, ListenersStartingWhileHidingActOnItAtOnce) {
    gc->HideState();
    auto& late = world.createObject("Late");
    late.setLayer(9);
    late.addComponent<game::PlayerSettingLayer>();
    world.stepFrame();
    EXPECT_EQ(late.layer(), 0);
}

TEST(HidingModes, GhostModeTakesTheObjectOffTheClownsLayerUntilTheStateNextChanges) {
    rig::resetStatics();
    nh::World world;
    game::StaticIndexOfJollock::modeGame = 0;
    auto& player = world.createObject("Player");
    player.addComponent<game::PlayerSettingLayer>();  // puts it on 9 at its start
    // The order of these two components matters, since both write the layer when they start.
    // Swapped, the object would end on 9.
    player.addComponent<game::PlayerSettingMode>();   // then 0: the later writer wins
    world.stepFrame();
    EXPECT_EQ(player.layer(), 0);
    GameController::playerState = PlayerState::Hiding;
    EXPECT_EQ(player.layer(), 0);
    GameController::playerState = PlayerState::Normal;
    EXPECT_EQ(player.layer(), 9);

    // In the other modes the component must leave the layer alone. This object has no
    // PlayerSettingLayer, so nothing else could put it back on 9.
    for (int mode : {1, 2, 3}) {
        game::StaticIndexOfJollock::modeGame = mode;
        auto& other = world.createObject("Other");
        other.setLayer(9);
        other.addComponent<game::PlayerSettingMode>();
        world.stepFrame();
        EXPECT_EQ(other.layer(), 9) << mode;
    }
    rig::resetStatics();
}

}  // namespace
