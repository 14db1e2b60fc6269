/*
 * Tests whether a point lies in a zone's box, measures the box and resolves its preset, while
 * enabling and disabling attach it to and detach it from the audio system.
 */
#include "engine/audio/ReverbZone.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ReverbSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cmath>

namespace nh {

bool ReverbZone::contains(const glm::vec3& worldPoint) const {
    // Measured in the object's space, so the box turns and scales with it; points on a face count
    // as inside.
    const glm::vec3 d = glm::abs(transform().inverseTransformPoint(worldPoint) - center);
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

float ReverbZone::volume() const {
    const glm::vec3 s = glm::abs(size * transform().lossyScale());
    return s.x * s.y * s.z;
}

const ReverbSettings& ReverbZone::settings() const {
    if (const ReverbSettings* r = ReverbSettings::preset(preset)) return *r;
    // Remembers the last name warned about, so repeated calls stay quiet.
    if (warnedFor_ != preset) {
        warnedFor_ = preset;
        log::warn("Audio: reverb zone '{}' names no preset '{}'; it sounds as a furnished room", object().name(),
                  preset);
    }
    return ReverbSettings::houseDefault();
}

void ReverbZone::onEnable() { world().system<AudioSystem>().attach(*this); }

void ReverbZone::onDisable() {
    if (auto* sys = world().findSystem<AudioSystem>()) sys->detach(*this);
}

}  // namespace nh
