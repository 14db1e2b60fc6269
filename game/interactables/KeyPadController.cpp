/*
 * Holds a keypad's code as text and compares it with the display. SetCode must run before
 * CheckCode can succeed; a match opens the door, runs the caller's callback, which closes the
 * keypad, and reports the unlock.
 */
#include "game/interactables/KeyPadController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "game/interactables/Door.h"
#include "game/monetization/AnalyticsManager.h"

namespace game {

void KeyPadController::onStart() { mainAudio = nh::Ref<nh::AudioSource>(getComponent<nh::AudioSource>()); }

void KeyPadController::SetCode(int code) {
    // Plain decimal text: 42 becomes "42", without leading zeros, and the typed digits must match
    // it exactly.
    validCode = std::to_string(code);
    hasValidCode = true;
}

void KeyPadController::SingleBeep() {
    if (nh::AudioSource* src = mainAudio.get())
        if (beep) src->PlayOneShot(beep, 0.2f);
}

void KeyPadController::CheckCode(const std::function<void()>& OnSuccess) {
    nh::InputField* display = codeText.get();
    const bool correct = display && hasValidCode && display->text() == validCode;
    if (!correct) {
        if (nh::AudioSource* src = mainAudio.get())
            if (denied) src->PlayOneShot(denied, 0.2f);
        return;
    }
    if (nh::SceneObject* d = door.get()) {
        if (Door* theDoor = d->getComponent<Door>())
            theDoor->OpenDoor();  // does nothing while the door moves; the rest still happens
        else
            nh::log::warn("KeyPadController {}: object {} has no Door", object().name(), d->name());
    }
    // KeyPadRay reacts only to the KeyPad tag, so it no longer opens this model once the tag is
    // gone.
    if (nh::SceneObject* model = keypadModel.get()) model->setTag("Untagged");
    if (OnSuccess) OnSuccess();
    OnUnlockSuccess.invoke();
    AnalyticsManager::SendEvent(eventUnlockPasscode + "_" + std::to_string(orderOfPasscode));
}

}  // namespace game
