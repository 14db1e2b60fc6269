#pragma once
// A simple swinging door without lock, sound or interaction: every frame it
// covers a fraction (smooth x delta time) of the way between its world Euler
// angles and the open or the closed angles, as `open` says.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class OpenDoor : public nh::Component {
public:
    float smooth = 3.f;
    int DoorOpenAngle = -90;  // degrees about the vertical axis
    bool open = false;        // set in the scene
    glm::vec3 defaultRot{0.f};  // world Euler angles at start
    glm::vec3 openRot{0.f};

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
