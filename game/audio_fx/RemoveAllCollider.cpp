#include "game/audio_fx/RemoveAllCollider.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace game {

namespace {

template <typename T>
void destroyAllIn(nh::SceneObject& root) {
    std::vector<T*> found;
    root.getComponentsInChildren<T>(found, false);
    for (T* c : found) root.world().destroy(*c);
}

}  // namespace

void RemoveAllCollider::onStart() {
    // The engine has no joint components, so nothing holds a collider or a body
    // that would have to go first.
    destroyAllIn<nh::Collider>(object());
    destroyAllIn<nh::Rigidbody>(object());
}

}  // namespace game
