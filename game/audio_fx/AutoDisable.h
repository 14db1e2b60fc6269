#pragma once
// Switches its object off `timeDelay` seconds of game time after each time it is
// enabled.
#include "engine/core/Component.h"

namespace game {

class AutoDisable : public nh::Component {
public:
    float timeDelay = 0.f;  // seconds

    void onEnable() override;
    // Deactivates this component's object.
    void Disable();
};

}  // namespace game
