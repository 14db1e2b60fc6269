/*
 * Checks the scripted story components: a counted picture event, triggers for the player, and
 * actions that happen after a delay. Each test calls a component's method directly and then
 * advances the world's clock. Delays are pinned from both sides, by one check shortly before the
 * expected time and one shortly after. Where an object or component is expected to vanish, the
 * test watches it through a Ref, which turns false on destruction, instead of a raw pointer.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/interactables/InteractableObject.h"
#include "game/story/CryingGirlPic.h"
#include "game/story/EventTrig.h"
#include "game/story/HorridSpider.h"
#include "game/story/Lunetta.h"
#include "game/story/RandomActivateAnim.h"
#include "game/story/Rat.h"
#include "game/story/SetPositionTrigger.h"

#include <gtest/gtest.h>

namespace {

// The picture with everything its event changes, each part starting in the state opposite to the
// one expected afterwards: the crying image shown, the released one hidden, the fire and new room
// inactive.
struct CryingGirlScene : ::testing::Test {
    nh::World world;
    game::CryingGirlPic* pic = nullptr;
    nh::MeshRenderer* cry = nullptr;
    nh::MeshRenderer* released = nullptr;
    nh::SceneObject* fire = nullptr;
    nh::SceneObject* oldRoom = nullptr;
    nh::SceneObject* newRoom = nullptr;
    nh::SceneObject* both = nullptr;
    int releases = 0;

    void SetUp() override {
        auto& obj = world.createObject("Picture");
        pic = &obj.addComponent<game::CryingGirlPic>();
        cry = &world.createObject("Cry", &obj).addComponent<nh::MeshRenderer>();
        released = &world.createObject("Released", &obj).addComponent<nh::MeshRenderer>();
        released->setEnabled(false);
        fire = &world.createObject("Fire");
        fire->setActive(false);
        oldRoom = &world.createObject("OldRoom");
        newRoom = &world.createObject("NewRoom");
        newRoom->setActive(false);
        // Listed for both activation and deactivation, to settle which list wins when they
        // overlap.
        both = &world.createObject("Both");
        both->setActive(false);
        pic->picCry = nh::Ref<nh::MeshRenderer>(cry);
        pic->releasePic = nh::Ref<nh::MeshRenderer>(released);
        pic->fires = {nh::Ref<nh::SceneObject>(fire)};
        pic->deactivateObj = {nh::Ref<nh::SceneObject>(oldRoom), nh::Ref<nh::SceneObject>(both)};
        pic->activateObj = {nh::Ref<nh::SceneObject>(newRoom), nh::Ref<nh::SceneObject>(both)};
        pic->release.addListener([this] { ++releases; });
    }
};

TEST_F(CryingGirlScene, OnlyTheThirdStepReleasesTheSoul) {
    // Two steps must change nothing, so the checks after them would catch an event that fires
    // early.
    pic->IncreaseCount();
    pic->IncreaseCount();
    EXPECT_TRUE(cry->enabled());
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_EQ(releases, 0);

    pic->IncreaseCount();
    EXPECT_FALSE(cry->enabled());
    EXPECT_TRUE(released->enabled());
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_EQ(releases, 1);

    // The count keeps rising past three, to 4 here, but the event is tied to reaching the third
    // step and does not repeat.
    pic->IncreaseCount();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(pic->tempCount, 4);
}

TEST_F(CryingGirlScene, TheRewardSwapsTheObjectsAfterTheDelayAndBothListsEndDestroyed) {
    // These Refs are needed because both objects are gone by the end, when reading them through
    // the fixture's raw pointers would be invalid.
    nh::Ref<nh::SceneObject> oldRef(oldRoom), bothRef(both);
    for (int i = 0; i < 3; ++i) pic->IncreaseCount();
    // At 2.9 seconds nothing has been swapped; the next 0.2 bring the total to 3.1, which puts the
    // delay at about three seconds.
    world.runFor(2.9);
    EXPECT_TRUE(oldRef);
    EXPECT_FALSE(newRoom->activeSelf());
    world.runFor(0.2);
    EXPECT_FALSE(oldRef);
    // Being in `activateObj` does not save an object that is also in `deactivateObj`: it ends
    // destroyed, while `newRoom`, listed only for activation, survives and is active.
    EXPECT_FALSE(bothRef);
    EXPECT_TRUE(newRoom->activeSelf());
}

TEST_F(CryingGirlScene, TheRewardRunsOnWhenThePictureIsGone) {
    for (int i = 0; i < 3; ++i) pic->IncreaseCount();
    // The pending reward must not depend on the picture's lifetime, so the picture is destroyed
    // before the delay has run out. `pic` is invalid from here on, and only `newRoom` is read.
    world.destroy(pic->object());
    world.runFor(3.1);
    EXPECT_TRUE(newRoom->activeSelf());
}

// A tagged player carrying a light on a child object, and an untagged crate for showing which
// triggers tell the two apart.
struct TriggerScene : ::testing::Test {
    nh::World world;
    nh::SceneObject* player = nullptr;
    nh::BoxCollider* playerCollider = nullptr;
    nh::Light* light = nullptr;
    nh::BoxCollider* crateCollider = nullptr;

    void SetUp() override {
        player = &world.createObject("Player");
        player->setTag("Player");
        playerCollider = &player->addComponent<nh::BoxCollider>();
        light = &world.createObject("Flashlight", player).addComponent<nh::Light>();
        crateCollider = &world.createObject("Crate").addComponent<nh::BoxCollider>();
    }
};

TEST_F(TriggerScene, SetPositionMovesOnlyThePlayerWithTheLightOffForHalfASecond) {
    auto& target = world.createObject("Target");
    target.transform().setPosition({5.f, 0.f, 7.f});
    auto& trig = world.createObject("Trigger").addComponent<game::SetPositionTrigger>();
    trig.targetPos = nh::Ref<nh::SceneObject>(&target);

    trig.onTriggerEnter(*crateCollider);
    // Gives a wrongly started move time to show; the crate must still be at the origin where it
    // was created.
    world.runFrames(2);
    EXPECT_EQ(crateCollider->object().transform().position(), glm::vec3(0.f));

    trig.onTriggerEnter(*playerCollider);
    world.runFrames(1);
    EXPECT_EQ(player->transform().position(), glm::vec3(5.f, 0.f, 7.f));
    // The move and the light going out are both visible after a single frame. The light is back
    // after another 0.55 seconds, just past the half second it stays off.
    EXPECT_FALSE(light->enabled());
    world.runFor(0.55);
    EXPECT_TRUE(light->enabled());
}

TEST_F(TriggerScene, EventTriggerFiresOnceForAnyColliderAndOnExitOnlyForThePlayer) {
    auto& obj = world.createObject("Event");
    auto* mesh = &obj.addComponent<nh::MeshRenderer>();
    auto& trig = obj.addComponent<game::EventTrig>();
    int enters = 0, exits = 0;
    trig.OnEnter.addListener([&] { ++enters; });
    trig.OnExit.addListener([&] { ++exits; });
    // The mesh starts enabled and is hidden by the component during the first frame, so the
    // trigger's shape is not seen in play.
    world.runFrames(1);
    EXPECT_FALSE(mesh->enabled());

    trig.onTriggerEnter(*crateCollider);
    EXPECT_EQ(enters, 1);
    // Entering deactivates the trigger's own object, and even the crate can cause it, as the enter
    // side does not look at the tag.
    EXPECT_FALSE(obj.activeSelf());

    trig.onTriggerExit(*crateCollider);
    EXPECT_EQ(exits, 0);
    // Called by hand on an object that is already inactive: the handler still checks the tag and
    // raises the event for the player.
    trig.onTriggerExit(*playerCollider);
    EXPECT_EQ(exits, 1);
}

TEST(Lunetta, ReportsAtOnceAndGoesFourSecondsLater) {
    nh::World world;
    auto& obj = world.createObject("Lunetta");
    auto& l = obj.addComponent<game::Lunetta>();
    nh::Ref<nh::SceneObject> ref(&obj);
    l.DestroyLunetta();
    // Still there at 3.9 seconds and gone at 4.1, which brackets the four second delay.
    world.runFor(3.9);
    EXPECT_TRUE(ref);
    world.runFor(0.2);
    EXPECT_FALSE(ref);
}

TEST(HorridSpider, RemovesOnlyItsInteractionOrItself) {
    nh::World world;
    auto& spider = world.createObject("Spider");
    auto& s = spider.addComponent<game::HorridSpider>();
    auto& body = world.createObject("Body", &spider);
    // The interaction component sits on a child, not on the spider itself, so the removal has to
    // reach down the hierarchy.
    nh::Ref<game::InteractableObject> io(&body.addComponent<game::InteractableObject>());
    s.RemoveInteractComponent();
    world.runFrames(1);
    EXPECT_FALSE(io);
    nh::Ref<nh::SceneObject> ref(&spider);
    // Removing the interaction must leave the spider alive; only `DestroySpider` takes the whole
    // object.
    EXPECT_TRUE(ref);
    s.DestroySpider();
    world.runFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Rat, ArmsItsBoxAfterItsTime) {
    nh::World world;
    auto& obj = world.createObject("Rat");
    auto& box = obj.addComponent<nh::BoxCollider>();
    // Starts disabled so that the later check proves the rat enabled it. With `time` at 2, it is
    // still off at 1.9 seconds and on at 2.1.
    box.setEnabled(false);
    auto& rat = obj.addComponent<game::Rat>();
    rat.time = 2.f;
    rat.ActivateTriggerBox();
    world.runFor(1.9);
    EXPECT_FALSE(box.enabled());
    world.runFor(0.2);
    EXPECT_TRUE(box.enabled());
}

TEST(RandomActivateAnim, HoldsTheAnimatorForADelayWithinMaxTime) {
    nh::World world;
    // A fixed seed makes the random delay the same on every run, so the test cannot pass or fail
    // by chance.
    world.random().setSeed(3);
    auto& obj = world.createObject("Doll");
    auto& anim = obj.addComponent<nh::Animator>();
    auto& r = obj.addComponent<game::RandomActivateAnim>();
    r.maxTime = 2.f;
    world.runFrames(1);
    EXPECT_FALSE(anim.enabled());
    EXPECT_GE(r.timeDelay, 0.f);
    EXPECT_LE(r.timeDelay, 2.f);
    // The wait is based on the delay actually drawn, which is known only after the first frame;
    // the extra 0.05 seconds carries the clock past it.
    world.runFor(r.timeDelay + 0.05);
    EXPECT_TRUE(anim.enabled());
}

}  // namespace
