#pragma once
// Copies the on-screen controls into the player each frame: the joystick into the
// controller's movement input, the touch field's drag into the look input.
#include "engine/core/Component.h"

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

private:
    void MyUpdate();
};

}  // namespace game
