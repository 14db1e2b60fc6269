#pragma once
// The clown's voice: now and then, while the player's ears are within
// nearDistance, one of the clips (a laugh, a whisper) sounds on the AudioSource
// of his object. The wait before each is drawn from [minInterval, maxInterval]
// seconds of game time and only runs down while he is near; a clip never starts
// while the previous one still sounds.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

class ClownVoice : public nh::Component {
public:
    std::vector<nh::ClipRef> clips;  // one is drawn at random each time
    float nearDistance = 8.f;        // metres from the listener
    float minInterval = 6.f;         // seconds
    float maxInterval = 14.f;
    float volume = 1.f;

    void onEnable() override;
    void onUpdate() override;

    // Seconds left before the next clip may sound (runs down while he is near).
    float waiting() const { return wait_; }

private:
    void drawWait();

    float wait_ = 0.f;
    double busyUntil_ = 0.0;  // real time at which the last clip ends
};

}  // namespace game
