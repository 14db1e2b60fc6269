#pragma once
// How a room sounds: the reverb that placed sounds are heard through while the
// listener is in it. The values are those of a standard reverb effect (decay,
// reflections, late reverb); a decay of 0 is a dry space with no reverb at all.
//
// Content names a preset ("room", "hall", "tiled", "soft", "closet",
// "outside", "none"); `preset` returns nullptr for any other name.
#include <string>
#include <string_view>
#include <vector>

namespace nh {

struct ReverbSettings {
    std::string name = "none";
    float decayTime = 0.f;         // seconds of the reverb's tail (0: dry)
    float decayHFRatio = 0.8f;     // high frequencies' decay against the rest (soft rooms damp them)
    float density = 1.f;           // [0, 1]
    float diffusion = 1.f;         // [0, 1]
    float gain = 0.3f;             // [0, 1]: the whole reverb's level
    float gainHF = 0.8f;           // [0, 1]: its high frequencies' level
    float reflectionsGain = 0.2f;  // the first echoes off the walls
    float reflectionsDelay = 0.005f;  // seconds
    float lateGain = 0.6f;         // the tail
    float lateDelay = 0.01f;       // seconds after the first echoes

    bool dry() const { return decayTime <= 0.f; }
    bool operator==(const ReverbSettings&) const = default;

    static const ReverbSettings* preset(std::string_view name);
    static const std::vector<std::string>& presetNames();
    // What a house sounds like where no room says otherwise: a furnished room.
    static const ReverbSettings& houseDefault();
};

}  // namespace nh
