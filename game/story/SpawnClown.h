#pragma once
// Brings a clown in at one of the spawn slots: 60 s of game time after the level
// starts, and again at every continue of the end screen. Each slot is an inactive
// clown object placed in the scene; a spawn destroys the previous clown, activates
// a randomly chosen slot and removes it from the list, so every slot is used once.
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class SpawnClown : public nh::Component {
public:
    static constexpr float kFirstSpawnDelay = 60.f;

    nh::ObjectTemplatePtr clownPrefab;                  // not read by the code
    std::vector<nh::Ref<nh::SceneObject>> positionSpawns;  // slots still unused
    nh::Ref<nh::SceneObject> tempClown;                 // the clown activated last

    void onStart() override;
    void SpawnPrefabClown();
};

}  // namespace game
