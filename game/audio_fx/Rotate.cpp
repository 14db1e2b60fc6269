/*
 * Keeps its own angle and writes all three axes each frame, overwriting rotations set elsewhere.
 */
#include "game/audio_fx/Rotate.h"

#include "engine/core/World.h"

namespace game {

void Rotate::onStart() { angle = transform().eulerAngles(); }

void Rotate::onUpdate() {
    angle.y += kDegreesPerSecond * world().time().deltaTime();
    transform().setEulerAngles(angle);
}

}  // namespace game
