/*
 * Trigger events set and clear an overlap flag, and a per-tick check reads it to decide when to
 * move the player.
 */
#include "game/story/PortalTeleporter.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotations.h"
#include "game/core/Ulti.h"
#include "game/player/PlayerDie.h"

#include <glm/glm.hpp>

namespace game {

void PortalTeleporter::onStart() {
    Ulti::StartTick(*this, [this] { MyUpdate(); });
    // Without a PlayerDie in the world, the reference wired in the scene stays.
    if (auto* die = world().findFirst<PlayerDie>()) player = nh::Ref<nh::SceneObject>(&die->object());
}

void PortalTeleporter::onTriggerEnter(nh::Component& otherCollider) {
    if (otherCollider.object().tag() == "Player") playerIsOverlapping = true;
}

void PortalTeleporter::onTriggerExit(nh::Component& otherCollider) {
    if (otherCollider.object().tag() != "Player") return;
    playerIsOverlapping = false;
    OnTransport.invoke();
}

void PortalTeleporter::MyUpdate() {
    if (!playerIsOverlapping) return;
    nh::SceneObject* p = player.get();
    nh::SceneObject* to = reciever.get();
    if (!p || !to) return;
    glm::vec3 v = p->transform().position() - transform().position();
    // With up (0,0,1) and v (0.2,0,-0.1) the dot product is -0.1, so the player has crossed.
    if (glm::dot(transform().up(), v) >= 0.f) return;  // still in front of the surface
    const glm::vec3 up(0.f, 1.f, 0.f);
    // Portals at angle 0 give 180, which turns that v into (-0.2,0,0.1); portals at angle 180 give
    // 0 and leave heading and offset as they are.
    float rotationDiff = 180.f - nh::math::angleBetween(transform().rotation(), to->transform().rotation());
    // About the up axis in the player's own frame.
    p->transform().setRotation(p->transform().rotation() * nh::math::angleAxis(rotationDiff, up));
    p->transform().setPosition(to->transform().position() + nh::math::angleAxis(rotationDiff, up) * v);
    // Blocks a second move until the next trigger entry.
    playerIsOverlapping = false;
}

}  // namespace game
