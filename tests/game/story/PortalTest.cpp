/*
 * Checks how the portal components move the player, place the portal camera and manage the render
 * texture. The fixture builds a tagged player and two portals 20 units apart in a fresh world, and
 * the tests then call the trigger handlers directly and step frames, so no real collision is
 * needed. A crossing takes two steps: the enter handler raises the overlap flag, and a later frame
 * carries the player if they stand behind the surface. The camera and texture tests build small
 * worlds of their own.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotations.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/player/PlayerDie.h"
#include "game/story/PortalCamera.h"
#include "game/story/PortalTeleporter.h"
#include "game/story/PortalTextureSetup.h"

#include <gtest/gtest.h>

namespace {

const glm::vec3 kUp(0.f, 1.f, 0.f);

// Compares each component within 1e-4, because positions that pass through quaternion rotations
// pick up rounding errors that an exact comparison would reject.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The portal surface faces +z: its trigger object's up direction points along +z.
struct PortalScene : ::testing::Test {
    nh::World world;
    nh::SceneObject* player = nullptr;
    nh::BoxCollider* playerCollider = nullptr;
    nh::SceneObject* receiver = nullptr;
    game::PortalTeleporter* portal = nullptr;
    int transports = 0;

    // Must be called first in each test, since the yaw differs between them and the pointers stay
    // null until then. The portal stays at the origin, so a player's position is also their offset
    // from it.
    void build(float receiverYaw) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->addComponent<game::PlayerDie>();
        playerCollider = &player->addComponent<nh::BoxCollider>();
        auto& surface = world.createObject("PortalA");
        surface.transform().setRotation(nh::math::angleAxis(90.f, {1.f, 0.f, 0.f}));
        receiver = &world.createObject("PortalB");
        receiver->transform().setPosition({20.f, 0.f, 0.f});
        // The right factor applies first: the tilt takes up to +z, then the yaw turns that. A yaw
        // of 180 makes the receiver face -z, opposite to the portal, while 0 leaves both facing
        // +z.
        receiver->transform().setRotation(nh::math::angleAxis(receiverYaw, kUp) *
                                          nh::math::angleAxis(90.f, {1.f, 0.f, 0.f}));
        portal = &surface.addComponent<game::PortalTeleporter>();
        portal->reciever = nh::Ref<nh::SceneObject>(receiver);
        portal->OnTransport.addListener([this] { ++transports; });
        // This frame lets the portal find the player, which the fixture never assigns. The
        // receiver and the listener are already in place by then.
        world.runFrames(1);
    }
};

TEST_F(PortalScene, FindsThePlayerByItsDeathComponent) {
    build(180.f);
    EXPECT_EQ(portal->player.get(), player);
}

TEST_F(PortalScene, OppositePortalsKeepHeadingAndOffset) {
    build(180.f);
    // Confirms the setup itself: the results below hold only if the two portals are half a turn
    // apart.
    EXPECT_NEAR(nh::math::angleBetween(portal->transform().rotation(), receiver->transform().rotation()), 180.f, 1e-3f);
    player->transform().setPosition({1.f, 0.5f, -0.2f});  // already behind the surface
    glm::quat heading = player->transform().rotation();
    portal->onTriggerEnter(*playerCollider);
    world.runFrames(1);  // carried across on the first frame inside
    // The offset (1, 0.5, -0.2) arrives unturned, so adding the receiver's (20, 0, 0) gives (21,
    // 0.5, -0.2).
    expectNear(player->transform().position(), glm::vec3(21.f, 0.5f, -0.2f));
    EXPECT_NEAR(nh::math::angleBetween(player->transform().rotation(), heading), 0.f, 1e-2f);
    // The flag drops with the crossing itself, without any exit call, so later frames do not carry
    // the player again.
    EXPECT_FALSE(portal->playerIsOverlapping);
}

TEST_F(PortalScene, SameFacingPortalsTurnThePlayerHalfATurn) {
    build(0.f);
    player->transform().setPosition({1.f, 0.f, -0.5f});
    glm::quat heading = player->transform().rotation();
    portal->onTriggerEnter(*playerCollider);
    world.runFrames(1);
    // Here the offset turns half a turn about the y axis: (1, 0, -0.5) becomes (-1, 0, 0.5), and
    // adding (20, 0, 0) gives (19, 0, 0.5).
    expectNear(player->transform().position(), glm::vec3(19.f, 0.f, 0.5f));
    EXPECT_NEAR(nh::math::angleBetween(player->transform().rotation(), heading), 180.f, 1e-2f);
}

TEST_F(PortalScene, OnlyThePlayerSetsTheFlagAndEveryExitTransports) {
    build(180.f);
    // The crate has no player tag, so neither its enter nor its exit may touch the flag or the
    // transport count.
    auto& crate = world.createObject("Crate").addComponent<nh::BoxCollider>();
    portal->onTriggerEnter(crate);
    EXPECT_FALSE(portal->playerIsOverlapping);

    player->transform().setPosition({0.f, 0.f, 0.5f});  // in front: not carried
    portal->onTriggerEnter(*playerCollider);
    world.runFrames(3);
    EXPECT_TRUE(portal->playerIsOverlapping);
    portal->onTriggerExit(crate);
    EXPECT_TRUE(portal->playerIsOverlapping);
    EXPECT_EQ(transports, 0);
    portal->onTriggerExit(*playerCollider);
    EXPECT_FALSE(portal->playerIsOverlapping);
    // The event belongs to the player's exit, not to the crossing: it fires here although the
    // player was never moved.
    EXPECT_EQ(transports, 1);
    expectNear(player->transform().position(), glm::vec3(0.f, 0.f, 0.5f));
}

TEST(PortalCamera, MirrorsTheOffsetAndTurnsOnlyTheViewingDirection) {
    nh::World world;
    auto& cam = world.createObject("PlayerCamera");
    cam.transform().setPosition({1.f, 1.6f, 3.f});
    auto& near = world.createObject("Near");
    auto& far = world.createObject("Far");
    far.transform().setPosition({10.f, 0.f, 0.f});
    far.transform().setRotation(nh::math::angleAxis(90.f, kUp));
    auto& pc = world.createObject("PortalCam").addComponent<game::PortalCamera>();
    pc.playerCamera = nh::Ref<nh::SceneObject>(&cam);
    pc.portal = nh::Ref<nh::SceneObject>(&far);
    pc.otherPortal = nh::Ref<nh::SceneObject>(&near);
    world.runFrames(2);
    // The camera's offset from `otherPortal`, (1, 1.6, 3), is added to the position of `portal`
    // without being rotated: (10, 0, 0) + (1, 1.6, 3) = (11, 1.6, 3).
    expectNear(pc.transform().position(), glm::vec3(11.f, 1.6f, 3.f));
    // The player's camera is unrotated and looks along +z, so the 90 degrees between the portals
    // turn the view to +x.
    expectNear(pc.transform().forward(), nh::math::angleAxis(90.f, kUp) * glm::vec3(0.f, 0.f, 1.f));
}

TEST(PortalTextureSetup, ASecondTextureReleasesTheFirst) {
    nh::World world;
    auto& camObj = world.createObject("PortalCam");
    auto& cam = camObj.addComponent<nh::Camera>();
    auto& setup = world.createObject("Setup").addComponent<game::PortalTextureSetup>();
    // Only the A pair is assigned, so this also runs the setup with its other fields left at their
    // defaults.
    setup.cameraA = nh::Ref<nh::Camera>(&cam);
    setup.cameraMatA = nh::Material::make("portal");
    setup.CreateTexture();
    // Keeping this handle allows the first texture's release count to be read after the camera has
    // moved on to the second.
    auto first = cam.targetTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->depthBits(), 24);
    EXPECT_EQ(setup.cameraMatA->mainTexture, first);
    setup.CreateTexture();
    EXPECT_EQ(first->releaseCount(), 1);
    EXPECT_NE(cam.targetTexture(), first);
    EXPECT_EQ(setup.cameraMatA->mainTexture, cam.targetTexture());

    // Taken before the call because a Ref turns false once its object is destroyed, whereas the
    // plain references could no longer be used.
    nh::Ref<nh::SceneObject> camRef(&camObj), setupRef(&setup.object());
    setup.DestroyTexture();
    world.runFrames(1);
    EXPECT_FALSE(camRef);
    EXPECT_FALSE(setupRef);
}

}  // namespace
