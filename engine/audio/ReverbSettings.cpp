#include "engine/audio/ReverbSettings.h"

#include <algorithm>

namespace nh {
namespace {

ReverbSettings make(std::string name, float decay, float hfRatio, float density, float diffusion, float gain,
                    float gainHF, float reflections, float reflectionsDelay, float late, float lateDelay) {
    return ReverbSettings{std::move(name), decay, hfRatio, density, diffusion, gain,
                          gainHF, reflections, reflectionsDelay, late, lateDelay};
}

const std::vector<ReverbSettings>& presets() {
    // Small rooms of a house: short tails, early echoes within a few milliseconds.
    static const std::vector<ReverbSettings> all = {
        ReverbSettings{},
        // A furnished room: plaster walls, some wood, a short tail.
        make("room", 0.55f, 0.75f, 0.7f, 0.9f, 0.3f, 0.6f, 0.25f, 0.004f, 0.6f, 0.008f),
        // A bare corridor: longer, brighter, the echoes later.
        make("hall", 1.1f, 0.85f, 0.8f, 0.8f, 0.32f, 0.7f, 0.3f, 0.01f, 0.8f, 0.015f),
        // Tiles and hard surfaces: bright, ringing.
        make("tiled", 0.9f, 1.0f, 1.f, 1.f, 0.32f, 0.9f, 0.5f, 0.003f, 0.9f, 0.006f),
        // Carpets, curtains, a bed: short and dull.
        make("soft", 0.35f, 0.5f, 0.5f, 1.f, 0.25f, 0.35f, 0.15f, 0.003f, 0.35f, 0.006f),
        // Inside a wardrobe: almost dead, very close.
        make("closet", 0.15f, 0.4f, 0.3f, 1.f, 0.2f, 0.3f, 0.3f, 0.001f, 0.2f, 0.002f),
        // Out of doors: a faint, far echo and little else.
        make("outside", 1.5f, 0.5f, 0.2f, 0.3f, 0.1f, 0.5f, 0.05f, 0.03f, 0.2f, 0.04f),
    };
    return all;
}

}  // namespace

const ReverbSettings* ReverbSettings::preset(std::string_view name) {
    const auto& all = presets();
    auto it = std::find_if(all.begin(), all.end(), [&](const ReverbSettings& r) { return r.name == name; });
    return it == all.end() ? nullptr : &*it;
}

const std::vector<std::string>& ReverbSettings::presetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ReverbSettings& r : presets()) out.push_back(r.name);
        return out;
    }();
    return names;
}

const ReverbSettings& ReverbSettings::houseDefault() { return *preset("room"); }

}  // namespace nh
