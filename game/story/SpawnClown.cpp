#include "game/story/SpawnClown.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void SpawnClown::onStart() {
    world().delayedCalls().invoke(*this, "SpawnPrefabClown", kFirstSpawnDelay, [this] { SpawnPrefabClown(); });
}

void SpawnClown::SpawnPrefabClown() {
    // Slots whose object has gone since the scene loaded cannot be used.
    std::erase_if(positionSpawns, [](const nh::Ref<nh::SceneObject>& r) { return !r || r->destroying(); });
    if (positionSpawns.empty()) {
        // More spawns than the scene has slots: the clown that is there stays.
        nh::log::warn("SpawnClown: no spawn slot left; the clown stays");
        return;
    }
    if (nh::SceneObject* old = tempClown.get(); old && !old->destroying()) world().destroy(*old);
    int index = world().random().range(0, static_cast<int>(positionSpawns.size()));
    nh::SceneObject* clown = positionSpawns[static_cast<std::size_t>(index)].get();
    positionSpawns.erase(positionSpawns.begin() + index);
    clown->setActive(true);
    tempClown = nh::Ref<nh::SceneObject>(clown);
}

}  // namespace game
