/*
 * Passes typed reads and writes on to a world's preference store. The short forms look the store
 * up through Store() at each call, so no reference is kept from one call to the next.
 */
#include "game/core/Prefs.h"

#include "engine/core/World.h"
#include "engine/store/Preferences.h"

namespace game {

nh::PreferenceStore& Prefs::Store(nh::World& world) { return world.system<nh::Preferences>().store(); }
nh::PreferenceStore& Prefs::Store() { return Store(nh::world()); }

bool Prefs::HasKey(std::string_view key) { return Store().hasKey(key); }

std::optional<int> Prefs::TryGetInt(std::string_view key) {
    nh::PreferenceStore& s = Store();
    // A stored 0 comes back as a filled optional holding 0, so callers must test the optional, not
    // the number.
    if (!s.hasKey(key)) return std::nullopt;
    return s.getInt(key);
}

std::optional<float> Prefs::TryGetFloat(std::string_view key) {
    nh::PreferenceStore& s = Store();
    if (!s.hasKey(key)) return std::nullopt;
    return s.getFloat(key);
}

void Prefs::SetInt(std::string_view key, int value) { Store().setInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().setFloat(key, value); }

void Prefs::MarkPresent(std::string_view key) {
    nh::PreferenceStore& s = Store();
    if (!s.hasKey(key)) s.setInt(key, kPresent);
}

}  // namespace game
