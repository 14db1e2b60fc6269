#pragma once
// Captions the sounds of the AudioSource on its object that tell the player
// something: each time the source starts its clip (or the one named), the
// caption line shows the caption with where the sound is from the listener
// ("ahead", "behind you", "to your left", "to your right"; "close" within
// nearDistance, else "far off"). Sounds beyond hearingDistance are not captioned.
// A looping sound is captioned while it plays and the listener is within range,
// again once its caption has gone and repeatSeconds have passed.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace nh {
class AudioSource;
}

namespace game {

class CaptionSound : public nh::Component {
public:
    std::string caption;          // "Jollock laughs"
    nh::ClipRef clip;             // only this clip of the source (none: any)
    bool directional = true;
    float nearDistance = 4.f;
    float hearingDistance = 0.f;  // 0: the source's maxDistance
    float repeatSeconds = 0.f;    // a sound again within this time is not captioned again (steps)

    void onLateUpdate() override;

    // The caption's words for a sound at `offset` from a listener facing `forward`
    // with `right` to its right (y ignored).
    static std::string Where(glm::vec3 offset, glm::vec3 forward, glm::vec3 right, float nearDistance);

private:
    // The object's first audio source, looked up again only once it is gone.
    const nh::AudioSource* source();

    nh::Ref<nh::AudioSource> source_;
    double lastShown_ = -1e9;
    int seen_ = 0;  // sounds of the source already seen (a sound before the first frame counts too)
};

}  // namespace game
