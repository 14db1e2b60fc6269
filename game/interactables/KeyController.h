#pragma once
// Handlers of the on-screen keypad's buttons: digits, enter, clear and close.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class KeyPadController;
class Keypad;

class KeyController : public nh::Component {
public:
    nh::Ref<KeyPadController> kpController;  // on this object, found at start
    nh::Ref<Keypad> keyPad;                  // on this object or a child, found at start

    void onStart() override;

    void KeyPressNum(int keyNumber);
    void KeyPressEnt();
    void KeyPressClr();
    void KeyPressClose();
};

}  // namespace game
