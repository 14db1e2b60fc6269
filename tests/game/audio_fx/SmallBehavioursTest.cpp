/*
 * Runs the small one-purpose components in a real world, one or two per test, and checks what they
 * leave behind on their object, its hierarchy or the world's services. Most tests set the fields
 * first and then step frames, because the work happens when the component starts or updates;
 * ChangeMaterial, DestroyNow and CollectGC are called directly. The order of set-up, first frame
 * and checks is therefore part of what is tested.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio_fx/AntiSleep.h"
#include "game/audio_fx/AutoDisable.h"
#include "game/audio_fx/ChangeTexturePhoto.h"
#include "game/audio_fx/DestroyGameobject.h"
#include "game/audio_fx/DiableMeshOnInit.h"
#include "game/audio_fx/DisableMeshrender.h"
#include "game/audio_fx/GameMaster.h"
#include "game/audio_fx/RemoveAllCollider.h"
#include "game/audio_fx/Rotate.h"
#include "game/audio_fx/SetParent.h"
#include "game/audio_fx/SetTargetFPS.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// GameMaster keeps its instance in a static that outlives a world, so it is reset both before the
// scene is made and after the test; otherwise one test's master would still count in the next.
struct SmallBehaviours : ::testing::Test {
    SmallBehaviours() {
        GameMaster::ResetStatics();
        level = &world.createScene("level");
    }
    ~SmallBehaviours() override { GameMaster::ResetStatics(); }

    nh::World world;
    nh::Scene* level = nullptr;
};

TEST_F(SmallBehaviours, RotateSpinsAboutTheVerticalAtAHundredDegreesASecondKeepingXAndZ) {
    nh::SceneObject& o = world.createObject("Fan");
    o.transform().setEulerAngles({20.f, 30.f, 10.f});
    auto& r = o.addComponent<Rotate>();
    // This single frame adds 1/60 s to the half second that follows, which is why the expected
    // angle contains that term: 30 + 100 * (0.5 + 0.0167) = about 81.67 degrees.
    world.stepFrame();
    world.runFor(0.5);
    const glm::vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(e.x, 20.f, 0.05f);
    EXPECT_NEAR(e.z, 10.f, 0.05f);
    EXPECT_NEAR(r.angle.y, 30.f + 100.f * (0.5f + 1.f / 60.f), 0.05f);
    // The component's own angle and the transform must agree, so the spin is checked on both.
    EXPECT_NEAR(e.y, r.angle.y, 0.05f);

    world.time().setTimeScale(0.f);
    world.runFor(1.0);
    EXPECT_NEAR(o.transform().eulerAngles().y, e.y, 0.05f) << "no spin while the time scale is 0";
}

TEST_F(SmallBehaviours, AutoDisableSwitchesItsObjectOffAgainAfterEachEnable) {
    nh::SceneObject& o = world.createObject("Flash");
    o.setActive(false);
    // The delay is set while the object is inactive, so it is in place before the first enable
    // starts the countdown.
    o.addComponent<AutoDisable>().timeDelay = 1.f;
    // In each round the object is still on at 0.9 s and off by 1.1 s, either side of the 1 s
    // delay. Repeating it shows that the countdown starts again on every enable, not just on the
    // first.
    for (int round = 0; round < 3; ++round) {
        o.setActive(true);
        world.runFor(0.9);
        EXPECT_TRUE(o.activeSelf()) << "round " << round;
        world.runFor(0.2);
        EXPECT_FALSE(o.activeSelf()) << "round " << round;
        // Waits longer than the delay while the object is off, so nothing left over from this
        // round can reach into the next.
        world.runFor(2.0);
    }
}

TEST_F(SmallBehaviours, AppServicesBehaviours) {
    auto& app = world.system<nh::Application>();
    nh::SceneObject& o = world.createObject("Boot");
    // Kept inactive until targetFps is set; activation then applies the 30 before a single frame
    // has run, while the sleep timeout changes only in the first frame.
    o.setActive(false);
    o.addComponent<SetTargetFPS>().targetFps = 30;
    auto& anti = o.addComponent<AntiSleep>();
    o.setActive(true);
    EXPECT_EQ(app.targetFrameRate(), 30) << "set when it is created";
    EXPECT_NE(app.sleepTimeout(), nh::AppServices::kNeverSleep) << "not before it starts";
    world.stepFrame();
    EXPECT_EQ(app.sleepTimeout(), nh::AppServices::kNeverSleep);
    anti.CollectGC();
    EXPECT_EQ(app.garbageCollections(), 1);
}

TEST_F(SmallBehaviours, MeshHidersDisableTheMeshRendererWhenTheyStartAndWarnWithoutOne) {
    nh::SceneObject& a = world.createObject("A");
    auto& ra = a.addComponent<nh::MeshRenderer>();
    a.addComponent<DiableMeshOnInit>();
    nh::SceneObject& b = world.createObject("B");
    auto& rb = b.addComponent<nh::MeshRenderer>();
    b.addComponent<DisableMeshrender>();
    // C has no mesh renderer on purpose: it must produce the warning and not stop the other two
    // from being handled.
    world.createObject("C").addComponent<DisableMeshrender>();
    nh::LogCapture cap;
    // Adding the component is not enough to hide the mesh; it happens in the first frame.
    EXPECT_TRUE(ra.enabled());
    world.stepFrame();
    EXPECT_FALSE(ra.enabled());
    EXPECT_FALSE(rb.enabled());
    EXPECT_TRUE(cap.contains("DisableMeshrender on 'C': no mesh renderer to disable"));
}

// Model, Arm and Hand form an active chain three levels deep, with a different mix of colliders
// and bodies on each. Spare is a child of Model but inactive, and Bystander lies outside the
// hierarchy; both must keep what they have.
TEST_F(SmallBehaviours, RemoveAllColliderStripsTheActiveHierarchyAndLeavesInactiveDescendants) {
    nh::SceneObject& model = world.createObject("Model");
    model.addComponent<nh::BoxCollider>();
    model.addComponent<nh::Rigidbody>();
    nh::SceneObject& arm = world.createObject("Arm", &model);
    arm.addComponent<nh::SphereCollider>();
    nh::SceneObject& hand = world.createObject("Hand", &arm);
    hand.addComponent<nh::BoxCollider>();
    hand.addComponent<nh::Rigidbody>();
    nh::SceneObject& spare = world.createObject("Spare", &model);
    spare.addComponent<nh::BoxCollider>();
    spare.addComponent<nh::Rigidbody>();
    spare.setActive(false);
    nh::SceneObject& bystander = world.createObject("Bystander");
    bystander.addComponent<nh::BoxCollider>();
    model.addComponent<RemoveAllCollider>();
    world.stepFrame();

    for (nh::SceneObject* o : {&model, &arm, &hand}) {
        // Asking for the base type covers box and sphere colliders alike.
        EXPECT_EQ(o->getComponent<nh::Collider>(), nullptr) << o->name();
        EXPECT_EQ(o->getComponent<nh::Rigidbody>(), nullptr) << o->name();
    }
    EXPECT_NE(spare.getComponent<nh::BoxCollider>(), nullptr);
    EXPECT_NE(spare.getComponent<nh::Rigidbody>(), nullptr);
    EXPECT_NE(bystander.getComponent<nh::BoxCollider>(), nullptr);
    EXPECT_TRUE(model.alive());
}

TEST_F(SmallBehaviours, SetParentKeepsTheWorldPose) {
    nh::SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({5.f, 0.f, 0.f});
    holder.transform().setEulerAngles({0.f, 90.f, 0.f});
    // Position, turn and scale of the holder all differ from the identity, so a plain re-parenting
    // that kept the local values would move, turn and enlarge the cup. To stay at world scale 1
    // under a holder of scale 2, its local scale has to become 0.5.
    holder.transform().setLocalScale(glm::vec3(2.f));
    nh::SceneObject& cup = world.createObject("Cup");
    cup.transform().setPosition({1.f, 2.f, 3.f});
    // The parent is assigned after the component is added but before the first frame, when it is
    // used.
    cup.addComponent<SetParent>().parent = nh::Ref<nh::SceneObject>(&holder);
    world.stepFrame();
    EXPECT_EQ(cup.parent(), &holder);
    const glm::vec3 p = cup.transform().position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.f, 1e-4f);
    EXPECT_NEAR(p.z, 3.f, 1e-4f);
    EXPECT_NEAR(cup.transform().lossyScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(cup.transform().eulerAngles().y, 0.f, 0.05f);
}

TEST_F(SmallBehaviours, ChangeMaterialStepsThroughThePhotosInSlotOneAndKeepsTheLast) {
    nh::SceneObject& frame = world.createObject("Photo");
    auto& r = frame.addComponent<nh::MeshRenderer>();
    auto wood = nh::Material::make("wood");
    r.setSharedMaterials({wood, nh::Material::make("blank")});
    auto& photos = frame.addComponent<ChangeTexturePhoto>();
    photos.materials = {nh::Material::make("p0"), nh::Material::make("p1"), nh::Material::make("p2")};
    // Five calls for three photos: the first call shows the first photo, and the two surplus calls
    // stay on p2 instead of wrapping round or running past the end of the list.
    const char* expected[] = {"p0", "p1", "p2", "p2", "p2"};
    for (const char* name : expected) {
        photos.ChangeMaterial();
        EXPECT_EQ(r.sharedMaterials()[1]->name(), name);
        EXPECT_EQ(r.sharedMaterials()[0], wood) << "slot 0 is never changed";
    }
    EXPECT_EQ(photos.currentTexture, 2);
}

TEST_F(SmallBehaviours, ChangeMaterialWithoutASecondSlotWarnsOnceAndChangesNothing) {
    nh::SceneObject& frame = world.createObject("Photo");
    auto& r = frame.addComponent<nh::MeshRenderer>();
    auto wood = nh::Material::make("wood");
    // One material means there is no slot 1 to write to; the call must neither add a slot nor
    // advance currentTexture.
    r.setSharedMaterial(wood);
    auto& photos = frame.addComponent<ChangeTexturePhoto>();
    photos.materials = {nh::Material::make("p0")};
    nh::LogCapture cap;
    photos.ChangeMaterial();
    // The second call meets the same condition but must stay silent, so the count below is 1, not
    // 2.
    photos.ChangeMaterial();
    EXPECT_EQ(cap.count("ChangeTexturePhoto on 'Photo': the mesh renderer has fewer than two material slots; the photo stays"), 1);
    ASSERT_EQ(r.sharedMaterials().size(), 1u);
    EXPECT_EQ(r.sharedMaterials()[0], wood);
    EXPECT_EQ(photos.currentTexture, 0);
}

TEST_F(SmallBehaviours, DestroyNowRemovesItsOwnObjectAtTheEndOfTheFrame) {
    nh::SceneObject& o = world.createObject("Crate");
    nh::SceneObject& child = world.createObject("Lid", &o);
    // These references turn false once their object is gone, so they can be tested after the
    // destruction, when the plain C++ references may no longer be used.
    nh::Ref<nh::SceneObject> ref(&o), childRef(&child);
    o.addComponent<DestroyGameobject>().DestroyNow();
    EXPECT_TRUE(ref) << "until the end of the frame";
    world.stepFrame();
    EXPECT_FALSE(ref);
    // The child is never destroyed by name; it goes with its parent.
    EXPECT_FALSE(childRef);
}

TEST_F(SmallBehaviours, TheFirstGameMasterLivesOnAndALaterScenesOneLosesItsObject) {
    nh::SceneObject& first = world.createObject("Master");
    auto& gm = first.addComponent<GameMaster>();
    nh::Ref<nh::SceneObject> firstRef(&first);
    // The first frame gives the master its chance to become the instance before its scene is taken
    // away.
    world.stepFrame();
    EXPECT_EQ(GameMaster::instance.get(), &gm);

    // The master was created in this scene and would go with it if it had not been made to outlast
    // scene changes.
    world.unloadScene(*level);
    nh::Scene& next = world.createScene("next");
    world.setActiveScene(next);
    nh::SceneObject& second = world.createObject("Master");
    second.addComponent<GameMaster>();
    nh::Ref<nh::SceneObject> secondRef(&second);
    // Within this frame the second master finds the place taken and its whole object goes, not
    // just the component, while the instance still points to the first.
    world.stepFrame();
    EXPECT_TRUE(firstRef) << "kept across the scene change";
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameMaster::instance.get(), &gm);
}

}  // namespace
}  // namespace game
