#pragma once
// Turns the Image on its object steadily, as a loading spinner does. It turns by
// real time, so it keeps turning while the game is paused or a scene loads.
#include "engine/core/Component.h"

namespace nh {

class Spin : public Component {
public:
    float speed = -270.f;  // degrees per second; negative turns clockwise

    void onUpdate() override;
};

}  // namespace nh
