/*
 * Returns a preference only if it exists and is finite, so callers need a single test to choose
 * the default path.
 */
#include "game/screens/StoredFloat.h"

#include "engine/core/Log.h"
#include "game/core/Prefs.h"

#include <cmath>

namespace game {

std::optional<float> ReadStoredFloat(std::string_view key) {
    // A missing key is normal on a first run, so it gives no warning.
    if (!Prefs::HasKey(key)) return std::nullopt;
    std::optional<float> v = Prefs::TryGetFloat(key);
    if (!v || !std::isfinite(*v)) {
        nh::log::warn("Stored {} is not a number; using the default", key);
        return std::nullopt;
    }
    return v;
}

}  // namespace game
