#include "game/audio_fx/CaptionSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/audio_fx/CaptionLine.h"
#include "game/core/GameSettings.h"

namespace game {

std::string CaptionSound::Where(glm::vec3 offset, glm::vec3 forward, glm::vec3 right, float nearDistance) {
    offset.y = forward.y = right.y = 0.f;
    const float distance = glm::length(offset);
    const char* range = distance <= nearDistance ? "close" : "far off";
    if (distance < 1e-3f || glm::length(forward) < 1e-6f) return range;
    const glm::vec3 d = offset / distance;
    const float ahead = glm::dot(d, glm::normalize(forward));
    const float side = glm::length(right) > 1e-6f ? glm::dot(d, glm::normalize(right)) : 0.f;
    const char* where = ahead >= 0.707f ? "ahead" : ahead <= -0.707f ? "behind you" : side > 0.f ? "to your right" : "to your left";
    return std::string(where) + ", " + range;
}

const nh::AudioSource* CaptionSound::source() {
    // Components are only ever added after the others, so the first source stays
    // the first until it is destroyed.
    const nh::AudioSource* s = source_.get();
    if (s && !s->destroying()) return s;
    source_ = getComponent<nh::AudioSource>();
    return source_.get();
}

void CaptionSound::onLateUpdate() {
    const auto* src = source();
    if (!src) return;
    // A loop is captioned while it plays and the listener is in range (once per
    // repeatSeconds); any other sound when it starts.
    const bool started = src->playCount() != seen_;
    seen_ = src->playCount();
    const bool looping = src->loop && src->isPlaying();
    if ((!started && !looping) || GameSettings::Captions < 0.5f) return;
    const nh::ClipRef& playing = started ? src->lastPlayed() : src->clip;
    if (clip && playing != clip && (!playing || playing->name() != clip->name())) return;
    const nh::AudioListener* listener = world().system<nh::AudioSystem>().activeListener();
    if (!listener) return;
    const nh::Transform& ear = listener->transform();
    const glm::vec3 offset = transform().position() - ear.position();
    const float range = hearingDistance > 0.f ? hearingDistance : src->maxDistance;
    if (glm::length(offset) > range) return;
    const double now = world().time().unscaledTime();
    if (now - lastShown_ < repeatSeconds) return;
    if (!CaptionLine::On()) return;  // no text made for a caption nobody sees
    const std::string what =
        directional ? caption + ", " + Where(offset, ear.forward(), ear.right(), nearDistance) : caption;
    if (CaptionLine::Show(what, caption)) lastShown_ = now;
}

}  // namespace game
