#include "engine/audio/RecordingBackend.h"

#include <algorithm>

namespace nh {

RecordingBackend::RecordingBackend(std::size_t maxEvents) : maxEvents_(std::max<std::size_t>(maxEvents, 1)) {}

void RecordingBackend::record(AudioEventKind kind, VoiceId voice, double now, double offset) {
    AudioEvent e;
    e.time = now;
    e.kind = kind;
    e.voice = voice;
    e.offset = offset;
    if (auto it = voices_.find(voice); it != voices_.end()) {
        const RecordedVoice& v = it->second;
        e.source = v.source;
        e.clip = v.clip;
        e.gain = v.params.gain;
        e.pitch = v.params.pitch;
        e.loop = v.params.loop;
        e.spatialBlend = v.params.spatialBlend;
        e.position = v.params.position;
    }
    if (events_.size() >= maxEvents_) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(e));
}

void RecordingBackend::start(VoiceId voice, SourceId source, const ClipRef& clip, const VoiceParams& params,
                             double offset, double now) {
    // Forget voices that ended long ago so that a long run keeps a bounded table.
    if (voices_.size() >= 4096) std::erase_if(voices_, [](const auto& kv) { return !kv.second.sounding(); });
    RecordedVoice& v = voices_[voice];
    v.source = source;
    v.clip = clip ? clip->name() : std::string();
    v.params = params;
    v.startedAt = now;
    v.endedAt = -1.0;
    record(AudioEventKind::Start, voice, now, offset);
}

void RecordingBackend::stop(VoiceId voice, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.endedAt = now;
    record(AudioEventKind::Stop, voice, now);
}

void RecordingBackend::finished(VoiceId voice, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.endedAt = now;
    record(AudioEventKind::Finish, voice, now);
}

void RecordingBackend::setGain(VoiceId voice, float gain, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params.gain = gain;
    record(AudioEventKind::Gain, voice, now);
}

void RecordingBackend::setPitch(VoiceId voice, float pitch, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params.pitch = pitch;
    record(AudioEventKind::Pitch, voice, now);
}

void RecordingBackend::setLoop(VoiceId voice, bool loop, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params.loop = loop;
    record(AudioEventKind::Loop, voice, now);
}

void RecordingBackend::setSpatial(VoiceId voice, float spatialBlend, const glm::vec3& position, double now) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.params.spatialBlend = spatialBlend;
        it->second.params.position = position;
    }
    record(AudioEventKind::Spatial, voice, now);
}

void RecordingBackend::seek(VoiceId voice, double offset, double now) { record(AudioEventKind::Seek, voice, now, offset); }

void RecordingBackend::setListener(const ListenerPose& pose, double now) {
    listener_ = pose;
    AudioEvent e;
    e.time = now;
    e.kind = AudioEventKind::Listener;
    e.position = pose.position;
    if (events_.size() >= maxEvents_) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(e));
}

void RecordingBackend::clear() {
    events_.clear();
    dropped_ = 0;
    // Voices that ended are of no further use; sounding ones may still change.
    std::erase_if(voices_, [](const auto& kv) { return !kv.second.sounding(); });
}

std::vector<AudioEvent> RecordingBackend::starts(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEventKind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

std::vector<AudioEvent> RecordingBackend::eventsOf(VoiceId voice) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.voice == voice && e.kind != AudioEventKind::Listener) out.push_back(e);
    return out;
}

int RecordingBackend::count(AudioEventKind kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) { return e.kind == kind; }));
}

const RecordedVoice* RecordingBackend::voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<VoiceId> RecordingBackend::soundingVoices() const {
    std::vector<std::pair<double, VoiceId>> live;
    for (const auto& [id, v] : voices_)
        if (v.sounding()) live.emplace_back(v.startedAt, id);
    std::sort(live.begin(), live.end());
    std::vector<VoiceId> out;
    out.reserve(live.size());
    for (const auto& [t, id] : live) out.push_back(id);
    return out;
}

}  // namespace nh
