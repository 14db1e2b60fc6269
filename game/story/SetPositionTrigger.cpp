/*
 * Starts a routine on player entry that switches a light, moves the player and waits.
 */
#include "game/story/SetPositionTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/routines/RoutineScheduler.h"

namespace game {

void SetPositionTrigger::onTriggerEnter(nh::Component& otherCollider) {
    nh::SceneObject& other = otherCollider.object();
    if (!other.compareTag("Player")) return;
    // The routine holds its own references and does not use this trigger after the start.
    nh::startShared(Move(nh::Ref<nh::SceneObject>(&other), targetPos));
}

nh::Routine SetPositionTrigger::Move(nh::Ref<nh::SceneObject> player, nh::Ref<nh::SceneObject> target) {
    if (!player) co_return;
    if (auto* light = player->getComponentInChildren<nh::Light>()) light->setEnabled(false);
    // A missing target logs a warning, and the light still goes off and on.
    if (target) player->transform().setPosition(target->transform().position());
    else nh::log::warn("SetPositionTrigger: no target position");
    co_yield nh::Wait::gameSeconds(kLightOffSeconds);
    // The player may have been destroyed during the wait, so the reference is tested again.
    if (!player) co_return;
    if (auto* light = player->getComponentInChildren<nh::Light>()) light->setEnabled(true);
}

}  // namespace game
