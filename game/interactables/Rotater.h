#pragma once
// Spins its object every frame about its own position, around the axis
// EulerSpeed, by |EulerSpeed| degrees per frame (not per second).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class Rotater : public nh::Component {
public:
    glm::vec3 EulerSpeed{0.f};

    void onUpdate() override;
};

}  // namespace game
