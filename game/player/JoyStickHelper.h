#pragma once
// Copies the on-screen controls into the player each frame: the joystick into the
// controller's movement input, the touch field's drag into the look input.
// Around them come the other devices: the captured mouse's motion and the
// gamepad's right stick add to the look (while the touch field is on), the left
// stick moves while the joystick is on and released; the vertical look turns the
// other way when the player inverts it.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace nh {
class FixedJoystick;
}

namespace game {

class FirstPersonController;
class FixedTouchField;

class JoyStickHelper : public nh::Component {
public:
    nh::Ref<nh::FixedJoystick> FixedJoystick;
    nh::Ref<game::FixedTouchField> FixedTouchField;
    nh::Ref<game::FirstPersonController> FirstPersonController;

    void onCreate() override;
    void onStart() override;

    // A stick's tilt with the dead zone removed and the rest scaled back to 0..1.
    static glm::vec2 WithoutDeadZone(glm::vec2 stick, float deadZone);

private:
    void MyUpdate();
};

}  // namespace game
