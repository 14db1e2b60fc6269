/*
 * Recomputes this camera's position and rotation on each tick from the player's camera and the two
 * portals.
 */
#include "game/story/PortalCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotations.h"
#include "game/core/Ulti.h"

namespace game {

void PortalCamera::onStart() {
    Ulti::StartTick(*this, [this] { MyUpdate(); });
}

void PortalCamera::MyUpdate() {
    nh::SceneObject* cam = playerCamera.get();
    nh::SceneObject* here = portal.get();
    nh::SceneObject* there = otherPortal.get();
    // With any of the three references gone the camera keeps its last pose.
    if (!cam || !here || !there) return;
    const glm::vec3 up(0.f, 1.f, 0.f);
    // A player camera at (1,2,5) and otherPortal at (0,0,4) give the offset (1,2,1); with portal
    // at (10,0,0) this camera stands at (11,2,1).
    glm::vec3 offset = cam->transform().position() - there->transform().position();
    transform().setPosition(here->transform().position() + offset);
    float angle = nh::math::angleBetween(here->transform().rotation(), there->transform().rotation());
    glm::vec3 direction = nh::math::angleAxis(angle, up) * cam->transform().forward();
    transform().setRotation(nh::math::lookRotation(direction, up));
}

}  // namespace game
