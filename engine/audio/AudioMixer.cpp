/*
 * Tracks the sources and their voices on a clock that moves only in advance(), and tells the
 * backend about each change, stamped with that clock. Setters store the new value and then call
 * refreshGains, which recomputes gains through gainOf and sends those that moved. A source has at
 * most one main voice, which play() replaces, plus its one-shots; several loops stop at the first
 * voice that is not a one-shot and rely on this. Voices leave by stop, by replacement, or by
 * reaching their end in advance().
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace nh {
namespace {

// A voice ends once its position is this close to the clip's end: frame times
// summed in floating point land a hair short of a clip's exact length.
constexpr double kEndSlack = 1e-9;
// Gain changes up to this size are not sent to the backend.
constexpr float kGainEpsilon = 1e-6f;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Replaces non-finite values with defaults, then limits the ranges. This also keeps comparisons in
// configure() meaningful, since a NaN never equals itself. Pitch 0 is allowed and makes a voice
// stand still.
SourceSettings sanitized(SourceSettings s) {
    s.volume = std::clamp(finiteOr(s.volume, 1.f), 0.f, 1.f);
    s.pitch = std::max(finiteOr(s.pitch, 1.f), 0.f);
    s.spatialBlend = std::clamp(finiteOr(s.spatialBlend, 0.f), 0.f, 1.f);
    s.minDistance = std::max(finiteOr(s.minDistance, 1.f), 0.f);
    s.maxDistance = std::max(finiteOr(s.maxDistance, 500.f), 0.f);
    s.rolloff = std::max(finiteOr(s.rolloff, 0.f), 0.f);
    return s;
}

}  // namespace

// Returns 1 up to the minimum distance and 0 from the maximum on. When the maximum is not above
// the minimum, one of the first two tests always answers, so the divisions below never see a zero
// span.
float AudioMixer::distanceFactor(const SourceSettings& s, float d) {
    const float minD = s.minDistance;
    const float maxD = s.maxDistance;
    if (d <= minD) return 1.f;
    if (d >= maxD) return 0.f;
    // Without rolloff the fade is a straight line: minimum 0, maximum 10 and distance 4 give 0.6.
    if (s.rolloff <= 0.f) return 1.f - (d - minD) / (maxD - minD);
    // A source with no minimum distance is still heard near by: 1 cm stands for 0.
    const float ref = std::max(minD, 0.01f);
    const float inverse = ref / (ref + s.rolloff * (d - minD));
    // The inverse curve alone never reaches 0, so the last quarter of the range is also faded out.
    // With minimum 0 and maximum 100, distance 90 gives an edge of 10 / 25 = 0.4, while at 75 and
    // nearer it is 1.
    const float edge = std::min(1.f, (maxD - d) / (0.25f * (maxD - minD)));
    return inverse * edge;
}

AudioMixer::AudioMixer(std::unique_ptr<AudioBackend> backend, double startTime)
    : backend_(std::move(backend)), now_(startTime) {}

AudioMixer::~AudioMixer() {
    for (auto& [id, s] : sources_)
        for (const Voice& v : s.voices) backend_->stop(v.id, now_);
}

// Moves sounding voices to another backend under the same ids and from their current positions; a
// null backend leaves everything as it was. Listener and reverb go first, so the voices start in
// the right surroundings, and voices of a paused source are started and then held again.
void AudioMixer::replaceBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (auto& [id, s] : sources_)
        for (const Voice& v : s.voices) backend_->stop(v.id, now_);
    backend_ = std::move(backend);
    backend_->setListener(listener_, now_);
    backend_->setReverb(reverb_, now_);
    for (auto& [id, s] : sources_)
        for (const Voice& v : s.voices) {
            backend_->start(v.id, id, v.clip, paramsOf(s, v), v.position, now_);
            if (s.paused) backend_->pause(v.id, now_);
        }
}

AudioMixer::Source* AudioMixer::find(SourceId source) {
    auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

const AudioMixer::Source* AudioMixer::find(SourceId source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

// Gives -1 for an empty name, meaning no group, and adds an unknown name at volume 1. Sources keep
// the index, so groups must not be removed or reordered.
int AudioMixer::groupIndex(std::string_view name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    groups_.push_back(Group{std::string(name), 1.f});
    return static_cast<int>(groups_.size() - 1);
}

SourceId AudioMixer::createSource(const SourceSettings& settings) {
    const SourceId id = nextSource_++;
    Source& s = sources_[id];
    s.settings = sanitized(settings);
    s.group = groupIndex(s.settings.mixerGroup);
    return id;
}

void AudioMixer::destroySource(SourceId source) {
    if (!find(source)) return;
    // Stopping first lets the backend end the voices before their records are erased.
    stop(source);
    sources_.erase(source);
}

bool AudioMixer::hasSource(SourceId source) const { return find(source) != nullptr; }

float AudioMixer::gainOf(const Source& s, const Voice& v) const {
    const float group = s.group >= 0 ? groups_[static_cast<std::size_t>(s.group)].volume : ungrouped_;
    float g = master_ * group * s.settings.volume * v.scale;
    if (s.settings.spatialBlend > 0.f) {
        const float d = glm::length(s.position - listener_.position);
        const float f = distanceFactor(s.settings, d);
        // Mixes the unattenuated and attenuated levels by the blend: blend 0.5 with factor 0.2
        // gives 1 - 0.5 + 0.1 = 0.6.
        g *= 1.f - s.settings.spatialBlend + s.settings.spatialBlend * f;
    }
    return g;
}

float AudioMixer::pitchOf(const Source& s) const { return s.settings.pitch; }

// Reads the gain stored in the voice, so callers must have set v.gain beforehand. One-shots never
// loop, even on a looping source.
VoiceParams AudioMixer::paramsOf(const Source& s, const Voice& v) const {
    VoiceParams p;
    p.gain = v.gain;
    p.pitch = pitchOf(s);
    p.loop = !v.oneShot && s.settings.loop;
    p.spatialBlend = s.settings.spatialBlend;
    p.position = s.position;
    p.velocity = s.velocity;
    return p;
}

void AudioMixer::refreshGains(Source& s) {
    for (Voice& v : s.voices) {
        const float g = gainOf(s, v);
        // Compares with the gain last sent, not last computed, so slow drift adds up until it
        // passes the threshold and is sent.
        if (std::abs(g - v.gain) > kGainEpsilon) {
            v.gain = g;
            backend_->setGain(v.id, g, now_);
        }
    }
}

void AudioMixer::refreshAll() {
    for (auto& [id, s] : sources_) refreshGains(s);
}

// Sends only what differs from the stored settings. The new settings are stored first because
// refreshGains at the end reads them; volume, distance and group changes reach the backend through
// that call alone.
void AudioMixer::configure(SourceId source, const SourceSettings& settings) {
    Source* s = find(source);
    if (!s) return;
    const SourceSettings next = sanitized(settings);
    if (next == s->settings) return;
    const SourceSettings prev = s->settings;
    s->settings = next;
    if (next.mixerGroup != prev.mixerGroup) s->group = groupIndex(next.mixerGroup);
    if (next.pitch != prev.pitch)
        for (const Voice& v : s->voices) backend_->setPitch(v.id, next.pitch, now_);
    if (next.loop != prev.loop)
        for (const Voice& v : s->voices)
            if (!v.oneShot) backend_->setLoop(v.id, next.loop, now_);
    if (next.spatialBlend != prev.spatialBlend)
        for (const Voice& v : s->voices) backend_->setSpatial(v.id, next.spatialBlend, s->position, s->velocity, now_);
    refreshGains(*s);
}

const SourceSettings* AudioMixer::settings(SourceId source) const {
    const Source* s = find(source);
    return s ? &s->settings : nullptr;
}

// Goes through configure(), which limits the value and skips unchanged settings; an unknown source
// is ignored.
void AudioMixer::setVolume(SourceId source, float volume) {
    if (const SourceSettings* cur = settings(source)) {
        SourceSettings next = *cur;
        next.volume = volume;
        configure(source, next);
    }
}

void AudioMixer::setPitch(SourceId source, float pitch) {
    if (const SourceSettings* cur = settings(source)) {
        SourceSettings next = *cur;
        next.pitch = pitch;
        configure(source, next);
    }
}

void AudioMixer::setLoop(SourceId source, bool loop) {
    if (const SourceSettings* cur = settings(source)) {
        SourceSettings next = *cur;
        next.loop = loop;
        configure(source, next);
    }
}

void AudioMixer::setPosition(SourceId source, const glm::vec3& position, const glm::vec3& velocity) {
    Source* s = find(source);
    if (!s || (s->position == position && s->velocity == velocity)) return;
    s->position = position;
    s->velocity = velocity;
    // The position is stored all the same, so it is right if configure() later raises the blend.
    if (s->settings.spatialBlend <= 0.f) return;  // a 2D source ignores where it is
    for (const Voice& v : s->voices) backend_->setSpatial(v.id, s->settings.spatialBlend, position, velocity, now_);
    refreshGains(*s);
}

VoiceId AudioMixer::startVoice(SourceId id, Source& s, const ClipRef& clip, float scale, bool oneShot) {
    Voice v;
    v.id = nextVoice_++;
    v.clip = clip;
    v.scale = scale;
    v.oneShot = oneShot;
    // Must come before start, since paramsOf passes on the stored gain.
    v.gain = gainOf(s, v);
    backend_->start(v.id, id, clip, paramsOf(s, v), 0.0, now_);
    s.voices.push_back(std::move(v));
    return s.voices.back().id;
}

// Replaces the main voice and leaves one-shots sounding. A missing or empty clip returns 0 and
// changes nothing, which also keeps zero-length clips out of the fmod in advance(). The empty()
// test makes the samples of a lazy clip without a shape here, on the calling thread.
VoiceId AudioMixer::play(SourceId source, const ClipRef& clip) {
    Source* s = find(source);
    if (!s || !clip || clip->empty()) return 0;
    // Pausing covers the whole source, so held one-shots resume as well.
    unpause(source);
    for (auto it = s->voices.begin(); it != s->voices.end(); ++it) {
        if (!it->oneShot) {
            backend_->stop(it->id, now_);
            s->voices.erase(it);
            break;
        }
    }
    return startVoice(source, *s, clip, 1.f, false);
}

VoiceId AudioMixer::playOneShot(SourceId source, const ClipRef& clip, float volumeScale) {
    Source* s = find(source);
    if (!s || !clip || clip->empty()) return 0;
    unpause(source);
    // The scale has no upper limit, unlike the volumes: 2 doubles the gain. Negative values become
    // 0.
    return startVoice(source, *s, clip, std::max(finiteOr(volumeScale, 1.f), 0.f), true);
}

void AudioMixer::stop(SourceId source) {
    Source* s = find(source);
    if (!s) return;
    for (const Voice& v : s->voices) backend_->stop(v.id, now_);
    s->voices.clear();
    // Cleared with the voices, so that a paused source always has something to resume.
    s->paused = false;
}

bool AudioMixer::pause(SourceId source) {
    Source* s = find(source);
    // A source without voices cannot be paused, so a later play starts from a clean state.
    if (!s || s->paused || s->voices.empty()) return false;
    s->paused = true;
    for (const Voice& v : s->voices) backend_->pause(v.id, now_);
    return true;
}

bool AudioMixer::unpause(SourceId source) {
    Source* s = find(source);
    if (!s || !s->paused) return false;
    s->paused = false;
    for (const Voice& v : s->voices) backend_->resume(v.id, now_);
    return true;
}

bool AudioMixer::isPaused(SourceId source) const {
    const Source* s = find(source);
    return s && s->paused;
}

bool AudioMixer::isPlaying(SourceId source) const {
    const Source* s = find(source);
    return s && !s->voices.empty() && !s->paused;
}

int AudioMixer::voiceCount(SourceId source) const {
    const Source* s = find(source);
    return s ? static_cast<int>(s->voices.size()) : 0;
}

int AudioMixer::totalVoices() const {
    int n = 0;
    for (const auto& [id, s] : sources_) n += static_cast<int>(s.voices.size());
    return n;
}

// Seconds into the clip, not elapsed time: after 0.5 seconds at pitch 2 the main voice is at 1.0.
// One-shots are not reported.
double AudioMixer::time(SourceId source) const {
    if (const Source* s = find(source))
        for (const Voice& v : s->voices)
            if (!v.oneShot) return v.position;
    return 0.0;
}

void AudioMixer::setTime(SourceId source, double seconds) {
    Source* s = find(source);
    if (!s) return;
    for (Voice& v : s->voices) {
        if (v.oneShot) continue;
        const double len = v.clip->length();
        // Limits the target to the clip. A non-looping voice placed at the very end finishes at
        // the next advance() that steps it.
        v.position = std::isfinite(seconds) ? std::clamp(seconds, 0.0, len) : 0.0;
        backend_->seek(v.id, v.position, now_);
        return;
    }
}

float AudioMixer::currentGain(SourceId source) const {
    const Source* s = find(source);
    if (!s || s->voices.empty()) return 0.f;
    for (const Voice& v : s->voices)
        if (!v.oneShot) return v.gain;
    // With no main voice, the oldest one-shot stands for the source.
    return s->voices.front().gain;
}

// Naming a group that no source uses yet creates it, so its volume is already in place when one
// joins. An empty name has no group and is ignored.
void AudioMixer::setGroupVolume(std::string_view group, float volume) {
    const int i = groupIndex(group);
    if (i < 0) return;
    groups_[static_cast<std::size_t>(i)].volume = std::clamp(finiteOr(volume, 1.f), 0.f, 1.f);
    refreshAll();
}

float AudioMixer::groupVolume(std::string_view group) const {
    for (const Group& g : groups_)
        if (g.name == group) return g.volume;
    return 1.f;
}

void AudioMixer::setMasterVolume(float volume) {
    master_ = std::clamp(finiteOr(volume, 1.f), 0.f, 1.f);
    refreshAll();
}

void AudioMixer::setUngroupedVolume(float volume) {
    ungrouped_ = std::clamp(finiteOr(volume, 1.f), 0.f, 1.f);
    refreshAll();
}

void AudioMixer::setReverb(const ReverbSettings& reverb) {
    if (reverb == reverb_) return;
    reverb_ = reverb;
    backend_->setReverb(reverb_, now_);
}

// An unchanged pose costs no backend call. Gains are recomputed only for sources with some spatial
// blend, as gainOf ignores the listener for the others.
void AudioMixer::setListener(const ListenerPose& pose) {
    if (pose.position == listener_.position && pose.forward == listener_.forward && pose.up == listener_.up &&
        pose.velocity == listener_.velocity)
        return;
    listener_ = pose;
    backend_->setListener(pose, now_);
    for (auto& [id, s] : sources_)
        if (s.settings.spatialBlend > 0.f) refreshGains(s);
}

// Steps the clock and all unpaused voices, wraps or ends those past their clip's end, then updates
// the backend.
void AudioMixer::advance(double seconds) {
    // Written as a negation so that NaN is caught too; the backend still gets its update for the
    // frame.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        backend_->update(now_);
        return;
    }
    now_ += seconds;
    for (auto& entry : sources_) {
        Source& s = entry.second;  // a named reference: the lambda below captures it
        if (s.paused) continue;    // its voices stand still
        const double step = seconds * pitchOf(s);
        for (Voice& v : s.voices) v.position += step;
        std::erase_if(s.voices, [&](Voice& v) {
            const double len = v.clip->length();
            if (!v.oneShot && s.settings.loop) {
                // The remainder keeps the overshoot: a 2-second clip at 1.9 stepped by 0.3 goes on
                // from 0.2. It also covers steps longer than the clip.
                v.position = std::fmod(v.position, len);
                return false;
            }
            if (v.position + kEndSlack < len) return false;
            // Reported as finished rather than stopped, so a backend can tell a natural end from a
            // cut.
            backend_->finished(v.id, now_);
            return true;
        });
    }
    backend_->update(now_);
}

}  // namespace nh
