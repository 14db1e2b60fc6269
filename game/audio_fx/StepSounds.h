#pragma once
// Footsteps for something that walks without a character controller (the clown):
// while its object moves faster than minSpeed, a step clip sounds every interval
// seconds on the AudioSource of its object.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game {

class StepSounds : public nh::Component {
public:
    nh::ClipRef clip;
    float interval = 0.55f;  // seconds between steps
    float minSpeed = 0.3f;   // metres per second
    float volume = 0.7f;

    void onStart() override;
    void onUpdate() override;

private:
    glm::vec3 last_{0.f};
    float sinceStep_ = 0.f;
};

}  // namespace game
