#include "game/audio_fx/StepSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

void StepSounds::onStart() { last_ = transform().position(); }

void StepSounds::onUpdate() {
    const float dt = world().time().deltaTime();
    const glm::vec3 now = transform().position();
    glm::vec3 moved = now - last_;
    last_ = now;
    moved.y = 0.f;
    if (dt <= 0.f || glm::length(moved) / dt < minSpeed) {
        sinceStep_ = interval;  // the first step sounds as soon as it walks again
        return;
    }
    sinceStep_ += dt;
    if (sinceStep_ < interval) return;
    sinceStep_ = 0.f;
    if (auto* src = getComponent<nh::AudioSource>(); src && clip) src->PlayOneShot(clip, volume);
}

}  // namespace game
