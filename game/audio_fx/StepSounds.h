#pragma once
// Footsteps for something that walks without a character controller (the clown):
// while its object moves faster than minSpeed, steps follow one another on the
// AudioSource of its object, one clip each, and stop as soon as it stands. The
// pace follows the speed: `interval` apart and at `volume` at walkSpeed and below,
// `runInterval` apart and at `runVolume` at runSpeed and above, in proportion
// between.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class StepSounds : public nh::Component {
public:
    nh::ClipRef clip;
    float interval = 0.55f;     // seconds between steps at walkSpeed
    float minSpeed = 0.3f;      // metres per second: slower is standing
    float volume = 0.7f;        // at walkSpeed
    float walkSpeed = 1.f;      // metres per second
    float runSpeed = 1.8f;
    float runInterval = 0.32f;  // seconds between steps at runSpeed
    float runVolume = 1.f;

    // The seconds between steps and their volume at a speed (0 interval: standing).
    struct Pace {
        float interval = 0.f;
        float volume = 0.f;
    };
    Pace PaceAt(float speed) const;

    void onStart() override;
    void onUpdate() override;

private:
    glm::vec3 last_{0.f};
    float sinceStep_ = 0.f;
};

}  // namespace game
