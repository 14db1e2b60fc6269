#pragma once
// Arms its own trigger box `time` seconds of game time after the request.
#include "engine/core/Component.h"

namespace game {

class Rat : public nh::Component {
public:
    float time = 5.f;
    void ActivateTriggerBox();

private:
    void Activate();
};

}  // namespace game
