#include "game/inventory/RandomPositon.h"

#include "engine/core/World.h"

namespace game {

void RandomPositon::onStart() { InstantiateObject(); }

void RandomPositon::InstantiateObject() {
    if (positions.empty()) return;
    if (nh::SceneObject* spot = GetRandomPos()) transform().setPosition(spot->transform().position());
}

nh::SceneObject* RandomPositon::GetRandomPos() {
    const int r = world().random().range(0, static_cast<int>(positions.size()));
    return positions[static_cast<std::size_t>(r)].get();  // empty when the spot is gone: the object stays
}

}  // namespace game
