#pragma once
// Checks the code typed on a keypad. The display's character limit doubles as
// the count of digits typed so far.
#include "engine/audio/AudioClip.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace nh {
class AudioSource;
class InputField;
}  // namespace nh

namespace game {

class KeyPadController : public nh::Component {
public:
    int orderOfPasscode = 1;               // only used in the analytics event name
    int characterLim = 0;                  // most digits the display accepts
    nh::Ref<nh::InputField> codeText;      // the display of the typed digits
    nh::ActionList OnUnlockSuccess;
    nh::Ref<nh::SceneObject> door;         // its Door opens on the right code
    nh::Ref<nh::SceneObject> keypadModel;  // untagged on success
    nh::ClipRef beep;
    nh::ClipRef denied;
    std::string eventUnlockPasscode = "Passcode";

    void onStart() override;

    void SetCode(int code);
    void SingleBeep();
    void CheckCode(const std::function<void()>& OnSuccess);

    // The code that opens the keypad; none until SetCode, and then no entry
    // (not even the empty one) is accepted.
    std::optional<std::string> code() const { return hasValidCode ? std::optional<std::string>(validCode) : std::nullopt; }

private:
    friend struct InteractablesRegistration;  // registers validCode and hasValidCode read-only
    std::string validCode;
    bool hasValidCode = false;
    nh::Ref<nh::AudioSource> mainAudio;
};

}  // namespace game
