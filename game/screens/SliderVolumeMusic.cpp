/*
 * Links a slider to the sound manager's global music volume and to a preference. At start a stored
 * value replaces the manager's volume; without one, the manager's volume is stored and shown.
 * Later changes go straight to the manager and reach the preference only through Save.
 */
#include "game/screens/SliderVolumeMusic.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"
#include "game/screens/StoredFloat.h"

namespace game {

void SliderVolumeMusic::onStart() {
    slider = nh::Ref<nh::Slider>(getComponent<nh::Slider>());
    nh::Slider* s = slider.get();
    if (!s) {
        nh::log::warn("SliderVolumeMusic: no slider on its object");
        return;
    }
    auto& sound = world().system<nh::SoundManager>();
    if (auto stored = ReadStoredFloat(music)) {
        sound.setGlobalMusicVolume(*stored);
        s->setValueWithoutNotify(*stored);
    } else {
        Prefs::SetFloat(music, sound.globalMusicVolume());
        s->setValueWithoutNotify(sound.globalMusicVolume());
        Save();
    }
    // The listener needs this component's world, so it holds a Ref and does nothing once the
    // component is gone.
    nh::Ref<SliderVolumeMusic> self(this);
    s->onValueChanged.addListener([self](const float& v) {
        if (auto* me = self.get()) me->world().system<nh::SoundManager>().setGlobalMusicVolume(v);
    });
}

void SliderVolumeMusic::Save() {
    if (nh::Slider* s = slider.get()) Prefs::SetFloat(music, s->value());
}

}  // namespace game
