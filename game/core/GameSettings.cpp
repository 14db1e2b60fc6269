/*
 * Keeps the player's settings in static variables described by one table of keys, limits and
 * defaults. Load fills them from the preference store and Set changes and stores one; both end in
 * Apply, which pushes the values into the audio, camera, render and application systems. Settings
 * that Apply does not touch, such as Captions, only change their variable.
 */
#include "game/core/GameSettings.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Preferences.h"
#include "game/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game {

namespace {

// Each row is key, minimum, maximum, initial value and the variable it controls. The key is also
// the name in the preference store, so renaming one loses the saved value.
GameSettings::Entry entries[] = {
    {"MasterVolume", 0.f, 1.f, 1.f, &GameSettings::MasterVolume},
    {"EffectsVolume", 0.f, 1.f, 1.f, &GameSettings::EffectsVolume},
    {"InvertLook", 0.f, 1.f, 0.f, &GameSettings::InvertLook},
    {"FieldOfView", 55.f, 90.f, 65.f, &GameSettings::FieldOfView},
    {"Brightness", 0.5f, 2.f, 1.f, &GameSettings::Brightness},
    {"Captions", 0.f, 1.f, 0.f, &GameSettings::Captions},
    {"TextSize", 0.75f, 1.5f, 1.f, &GameSettings::TextSize},
    {"Fullscreen", 0.f, 1.f, 0.f, &GameSettings::Fullscreen},
    {"Vsync", 0.f, 1.f, 1.f, &GameSettings::Vsync},
    {"StickLookSpeed", 30.f, 400.f, 150.f, &GameSettings::StickLookSpeed},
    {"StickDeadZone", 0.f, 0.6f, 0.2f, &GameSettings::StickDeadZone},
};

}  // namespace

// Returns the live table, not a copy; the caller must not free it, and writing through a value
// pointer skips the clamping and storing done by Set.
GameSettings::Entry* GameSettings::Entries(int& count) {
    count = static_cast<int>(std::size(entries));
    return entries;
}

// Keys must match exactly; an unknown one gives nullptr, which Set treats as nothing to do.
GameSettings::Entry* GameSettings::Find(std::string_view key) {
    for (auto& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

void GameSettings::Load(nh::World& world) {
    nh::PreferenceStore& store = world.system<nh::Preferences>().store();
    for (auto& e : entries) {
        // A stored FieldOfView of 120 loads as 90, while a NaN or infinite one falls back to 65.
        // The corrected value is not written back.
        const float v = store.hasKey(e.key) ? store.getFloat(e.key, e.initial) : e.initial;
        *e.value = std::isfinite(v) ? std::clamp(v, e.min, e.max) : e.initial;
    }
    Apply(world);
}

void GameSettings::Set(nh::World& world, std::string_view key, float value) {
    Entry* e = Find(key);
    if (!e || !std::isfinite(value)) return;
    *e->value = std::clamp(value, e->min, e->max);
    // Stores the clamped value, not the argument: TextSize set to 3 is saved as 1.5.
    world.system<nh::Preferences>().store().setFloat(e->key, *e->value);
    Apply(world);
}

// Applies everything whichever setting changed, so it can be repeated. A camera, controller or
// environment that is absent is skipped.
void GameSettings::Apply(nh::World& world) {
    auto& mixer = world.system<nh::AudioSystem>().mixer();
    mixer.setMasterVolume(MasterVolume);
    mixer.setUngroupedVolume(EffectsVolume);

    // The view's width: the main camera, and the run kick's resting width.
    if (nh::Camera* cam = nh::Camera::main(world)) cam->fieldOfView = FieldOfView;
    // The run kick keeps its own resting width, which must follow the setting too; a width still
    // at 0 is left alone.
    if (auto* fpc = world.findFirst<FirstPersonController>(); fpc && fpc->m_FovKick.originalFov > 0.f)
        fpc->m_FovKick.originalFov = FieldOfView;

    // Brightness is a gamma step on the final picture; the scene's ambient light stays its own.
    auto& render = world.system<nh::RenderSettings>();
    render.brightness = Brightness;
    if (auto* env = world.findFirst<nh::Environment>()) render.ambientLight = env->ambientLight;

    auto& app = world.system<nh::Application>();
    // Switches are kept as floats like the other settings, so anything above 0.5 counts as on.
    app.setFullscreen(Fullscreen > 0.5f);
    app.setVsync(Vsync > 0.5f);
}

// Resets only the variables; the store keeps its values, and the engine systems keep theirs until
// the next Apply.
void GameSettings::ResetStatics() {
    for (auto& e : entries) *e.value = e.initial;
}

}  // namespace game
