#include "game/interactables/OpenDoor.h"

#include "engine/core/World.h"
#include "engine/math/Vectors.h"

#include <algorithm>

namespace game {

void OpenDoor::onStart() {
    defaultRot = transform().eulerAngles();
    openRot = defaultRot + glm::vec3(0.f, static_cast<float>(DoorOpenAngle), 0.f);
}

// The angles are read back in 0..360 each frame and interpolated as a vector
// (direction and length), so the swing follows that triple, not a rotation.
void OpenDoor::onUpdate() {
    const glm::vec3 current = transform().eulerAngles();
    const glm::vec3& target = open ? openRot : defaultRot;
    const float t = std::min(1.f, smooth * world().time().deltaTime());
    transform().setEulerAngles(nh::math::slerp(current, target, t));
}

}  // namespace game
