/*
 * Measures horizontal speed from the change in position per frame, lets PaceAt turn it into a
 * pace, and plays a step once sinceStep_ reaches that interval.
 */
#include "game/audio_fx/StepSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace game {

StepSounds::Pace StepSounds::PaceAt(float speed) const {
    // Written as a negated comparison so that a NaN speed also counts as standing.
    if (!(speed >= minSpeed) || !std::isfinite(speed)) return {};
    const float span = runSpeed - walkSpeed;
    // With the defaults, 1.4 m/s gives t = 0.5, so steps 0.435 s apart at volume 0.85. Without a
    // positive span the pace switches at runSpeed, which avoids dividing by zero.
    const float t = span > 0.f ? std::clamp((speed - walkSpeed) / span, 0.f, 1.f) : (speed >= runSpeed ? 1.f : 0.f);
    return {std::max(interval + (runInterval - interval) * t, 0.05f), volume + (runVolume - volume) * t};
}

// Without this the first frame would measure a jump from the origin.
void StepSounds::onStart() { last_ = transform().position(); }

void StepSounds::onUpdate() {
    const float dt = world().time().deltaTime();
    const glm::vec3 now = transform().position();
    glm::vec3 moved = now - last_;
    last_ = now;
    // Height is dropped, so falling or being lifted makes no steps.
    moved.y = 0.f;
    const Pace pace = dt > 0.f ? PaceAt(glm::length(moved) / dt) : Pace{};
    if (pace.interval <= 0.f) {
        sinceStep_ = interval;  // the first step sounds as soon as it walks again
        return;
    }
    sinceStep_ += dt;
    if (sinceStep_ < pace.interval) return;
    sinceStep_ = 0.f;
    if (auto* src = getComponent<nh::AudioSource>(); src && clip) src->PlayOneShot(clip, pace.volume);
}

}  // namespace game
