#include "game/interactables/KeyController.h"

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "game/interactables/KeyPadController.h"
#include "game/interactables/Keypad.h"

#include <string>

namespace game {

void KeyController::onStart() {
    kpController = nh::Ref<KeyPadController>(getComponent<KeyPadController>());
    keyPad = nh::Ref<Keypad>(object().getComponentInChildren<Keypad>());
}

// The display's character limit counts the digits typed: each accepted digit
// raises it by one, so a press at characterLim digits only beeps.
void KeyController::KeyPressNum(int keyNumber) {
    KeyPadController* kp = kpController.get();
    if (!kp) return;
    kp->SingleBeep();
    nh::InputField* display = kp->codeText.get();
    if (!display) return;
    if (display->characterLimit() < kp->characterLim) {
        display->setCharacterLimit(display->characterLimit() + 1);
        display->setText(display->text() + std::to_string(keyNumber));
    }
}

void KeyController::KeyPressEnt() {
    KeyPadController* kp = kpController.get();
    if (!kp) return;
    nh::Ref<KeyController> self(this);
    kp->CheckCode([self] {
        if (KeyController* k = self.get()) k->KeyPressClose();
    });
}

void KeyController::KeyPressClr() {
    KeyPadController* kp = kpController.get();
    if (!kp) return;
    kp->SingleBeep();
    if (nh::InputField* display = kp->codeText.get()) {
        display->setCharacterLimit(0);
        display->setText({});
    }
}

// The typed text stays: reopening the keypad shows it again.
void KeyController::KeyPressClose() {
    if (KeyPadController* kp = kpController.get()) kp->SingleBeep();
    if (Keypad* pad = keyPad.get()) {
        pad->EnablePlayer();
        pad->DisableUI();
    }
}

}  // namespace game
