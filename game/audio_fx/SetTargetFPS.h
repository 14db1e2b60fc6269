#pragma once
// Sets the application's target frame rate when it is created.
#include "engine/core/Component.h"

namespace game {

class SetTargetFPS : public nh::Component {
public:
    int targetFps = -1;  // frames per second; below 1 leaves the rate to the platform

    void onCreate() override;
};

}  // namespace game
