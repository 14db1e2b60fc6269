/*
 * Activates the mesh that stands for one digit.
 */
#include "game/interactables/CodeNumber.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void CodeNumber::SetNumber(int i) {
    // With ten meshes, 0 to 9 pass, while -1 or 10 only logs.
    if (i < 0 || static_cast<std::size_t>(i) >= numberMeshs.size()) {
        nh::log::warn("CodeNumber {}: no mesh for digit {}", object().name(), i);
        return;
    }
    if (nh::SceneObject* mesh = numberMeshs[static_cast<std::size_t>(i)].get()) mesh->setActive(true);
}

}  // namespace game
