#pragma once
// In the ghost mode, takes its object off the clown's layer when it starts.
#include "engine/core/Component.h"

namespace game {

class PlayerSettingMode : public nh::Component {
public:
    void onStart() override { SetLayerMode(); }
    void SetLayerMode();
};

}  // namespace game
