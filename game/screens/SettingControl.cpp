/*
 * Connects one slider or button to the GameSettings entry named by its key. At start it picks the
 * widget, shows the current value and attaches a listener; later changes go through
 * GameSettings::Set, and a button's label is then read back from the entry. A slider takes
 * precedence if the object has both. A second component loads the stored settings when it starts.
 */
#include "game/screens/SettingControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

namespace game {

void SettingControl::onStart() {
    GameSettings::Entry* entry = GameSettings::Find(setting);
    if (!entry) {
        nh::log::warn("SettingControl {}: no setting named \"{}\"", object().name(), setting);
        return;
    }
    // The listeners hold a Ref because the widget's event may fire after this component is gone;
    // get() is then null and the change is ignored.
    const nh::Ref<SettingControl> self(this);
    if (auto* slider = getComponent<nh::Slider>()) {
        // Set without notifying, so showing the stored value is not taken for a change by the
        // player.
        slider->setValueWithoutNotify(*entry->value);
        slider->onValueChanged.addListener([self](const float& v) {
            if (SettingControl* me = self.get()) GameSettings::Set(me->world(), me->setting, v);
        });
    } else if (auto* button = getComponent<nh::Button>()) {
        button->onClick.addListener([self] {
            if (SettingControl* me = self.get()) me->Toggle();
        });
        ShowSwitch();
    }
}

void SettingControl::Toggle() {
    GameSettings::Entry* entry = GameSettings::Find(setting);
    if (!entry) return;
    // Values above 0.5 count as on: 0.7 flips to 0, while exactly 0.5 flips to 1.
    GameSettings::Set(world(), setting, *entry->value > 0.5f ? 0.f : 1.f);
    ShowSwitch();
}

void SettingControl::ShowSwitch() {
    const GameSettings::Entry* entry = GameSettings::Find(setting);
    nh::Text* text = object().getComponentInChildren<nh::Text>();
    if (entry && text) text->setText(label + (*entry->value > 0.5f ? ": On" : ": Off"));
}

void ApplyGameSettings::onStart() { GameSettings::Load(world()); }

}  // namespace game
