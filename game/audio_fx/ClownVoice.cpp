/*
 * Counts a random wait down on scaled game time while the listener is in range, plays one random
 * clip, then draws the next wait.
 */
#include "game/audio_fx/ClownVoice.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

void ClownVoice::drawWait() {
    // Sorts the two limits and lifts negatives to 0, so a swapped pair such as 14 and 6 still
    // draws from 6 to 14.
    const float lo = std::max(0.f, std::min(minInterval, maxInterval));
    const float hi = std::max(lo, std::max(minInterval, maxInterval));
    wait_ = world().random().range(lo, hi);
}

void ClownVoice::onEnable() { drawWait(); }

void ClownVoice::onUpdate() {
    const nh::AudioListener* ears = world().system<nh::AudioSystem>().activeListener();
    if (clips.empty() || !ears) return;
    if (glm::length(transform().position() - ears->transform().position()) > nearDistance) return;
    wait_ -= world().time().deltaTime();
    const double now = world().time().unscaledTime();  // the clock the sound runs on
    if (wait_ > 0.f || now < busyUntil_) return;
    auto* src = getComponent<nh::AudioSource>();
    const nh::ClipRef& pick = clips[static_cast<std::size_t>(world().random().range(0, static_cast<int>(clips.size())))];
    if (src && pick) {
        src->PlayOneShot(pick, volume);
        // Pitch shortens the sound: a 3 second clip at pitch 2 ends after 1.5 seconds. The 0.01
        // floor prevents a division by zero.
        busyUntil_ = now + pick->length() / std::max(src->pitch, 0.01f);
    }
    // Drawn even when nothing could play, so a missing source is not tried again on the next
    // frame.
    drawWait();
}

}  // namespace game
