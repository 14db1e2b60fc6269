/*
 * Enables its box collider through a delayed call.
 */
#include "game/story/Rat.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace game {

void Rat::ActivateTriggerBox() {
    world().delayedCalls().invoke(*this, "Activate", time, [this] { Activate(); });
}

// Without a BoxCollider the call passes with no effect.
void Rat::Activate() {
    if (auto* box = getComponent<nh::BoxCollider>()) box->setEnabled(true);
}

}  // namespace game
