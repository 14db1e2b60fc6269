#pragma once
// Keeps the phone's display awake from the moment it starts.
#include "engine/core/Component.h"

namespace game {

class AntiSleep : public nh::Component {
public:
    void onStart() override;
    // A full garbage collection on request (scene-wired).
    void CollectGC();
};

}  // namespace game
