/*
 * Implements a test component that copies engine state into plain fields and passes calls on to
 * the engine's sound and log systems, then registers it by name. Start reads one stored
 * preference, and each update refreshes the input fields. Registration ties the member names to
 * strings, so a member added to the struct also needs an entry here.
 */
#include "ScenarioTestTypes.h"

#include "app/AllTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Preferences.h"
#include "engine/ui/FixedJoystick.h"

namespace scenario_test {

void Counter::onStart() { mode = nh::prefs().getInt("mode", -1); }

void Counter::onUpdate() {
    auto& in = world().system<nh::Input>();
    if (in.getKeyDown("e")) ++keyPresses;
    // Without a joystick in the world, stick keeps its last value rather than returning to zero.
    if (auto* j = world().findFirst<nh::FixedJoystick>()) stick = j->direction();
    fingers = in.touchCount();
    // Needs two touches to index; with fewer, the old spread stays. It is a per-axis difference,
    // not a length: (100, 50) and (40, 90) give (60, 40).
    if (fingers >= 2) spread = glm::abs(in.touches()[1].position - in.touches()[0].position);
}

void Counter::Say(const std::string& text) { nh::log::info("Counter says {}", text); }

void Counter::Music(const std::string& clip) {
    world().system<nh::SoundManager>().PlayMusic(world().system<nh::AudioSystem>().clip(clip), 0.5f, true, false,
                                                 0.1f, 0.05f);
}

bool Counter::Take(int n) {
    // All or nothing: with count 5, taking 6 returns false and leaves 5, while taking 5 leaves 0.
    // The shared total is not lowered.
    if (n > count) return false;
    count -= n;
    return true;
}

void Counter::StopMusic(float fadeSeconds) { world().system<nh::SoundManager>().StopAllMusic(fadeSeconds); }

void Counter::MusicVolume(float volume) { world().system<nh::SoundManager>().setGlobalMusicVolume(volume); }

void registerScenarioTestTypes() {
    nh::content::registerAllTypes();
    nh::content::Registry::global()
        .component<Counter>("Counter")
        .field("count", &Counter::count)
        .field("keyPresses", &Counter::keyPresses, nh::content::FieldFlags::RuntimeOnly)
        .field("mode", &Counter::mode, nh::content::FieldFlags::RuntimeOnly)
        .field("stick", &Counter::stick, nh::content::FieldFlags::RuntimeOnly)
        .field("fingers", &Counter::fingers, nh::content::FieldFlags::RuntimeOnly)
        .field("spread", &Counter::spread, nh::content::FieldFlags::RuntimeOnly)
        .field("lives", &Counter::lives)
        .method("Add", &Counter::Add)
        .method("Say", &Counter::Say)
        .method("Hurt", &Counter::Hurt)
        .method("Take", &Counter::Take)
        .method("Name", &Counter::Name)
        .method("Music", &Counter::Music)
        .method("StopMusic", &Counter::StopMusic)
        .method("MusicVolume", &Counter::MusicVolume)
        .staticField("total", &Counter::total);
}

}  // namespace scenario_test
