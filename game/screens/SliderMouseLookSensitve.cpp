/*
 * Links a slider to both look sensitivities and to a preference. Start applies the stored value,
 * or stores the current default if there is none, and only then attaches the listener. Dragging
 * changes the sensitivities alone; the preference waits for Save.
 */
#include "game/screens/SliderMouseLookSensitve.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"
#include "game/player/MouseLook.h"
#include "game/screens/StoredFloat.h"

namespace game {

void SliderMouseLookSensitve::onStart() {
    slider = nh::Ref<nh::Slider>(getComponent<nh::Slider>());
    nh::Slider* s = slider.get();
    if (!s) {
        nh::log::warn("SliderMouseLookSensitve: no slider on its object");
        return;
    }
    if (auto stored = ReadStoredFloat(Sensitive)) {
        MouseLook::XSensitivity = *stored;
        MouseLook::YSensitivity = *stored;
        s->setValueWithoutNotify(*stored);
    } else {
        Prefs::SetFloat(Sensitive, MouseLook::XSensitivity);
        s->setValueWithoutNotify(MouseLook::XSensitivity);
        // Writes the key again from the slider, so the stored number is the one the slider
        // reports.
        Save();
    }
    // Captures nothing, as the sensitivities are static, so it does not depend on this component's
    // lifetime.
    s->onValueChanged.addListener([](const float& v) {
        MouseLook::XSensitivity = v;
        MouseLook::YSensitivity = v;
    });
}

void SliderMouseLookSensitve::Save() {
    if (nh::Slider* s = slider.get()) Prefs::SetFloat(Sensitive, s->value());
}

}  // namespace game
