#pragma once
// Spins its object about the vertical axis at 100 degrees per second of game
// time, keeping the x and z angles it had when it started.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class Rotate : public nh::Component {
public:
    glm::vec3 angle{0.f};  // world Euler angles in degrees, read when it starts

    static constexpr float kDegreesPerSecond = 100.f;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
