/*
 * Uses one vector as both axis and angle: (0, 3, 4) turns 5 degrees per update. A zero vector has
 * no direction and is skipped.
 */
#include "game/interactables/Rotater.h"

#include "engine/core/Transform.h"

namespace game {

void Rotater::onUpdate() {
    const float degrees = glm::length(EulerSpeed);
    if (degrees > 0.f) transform().rotate(EulerSpeed, degrees, nh::Space::World);
}

}  // namespace game
