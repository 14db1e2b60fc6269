/*
 * Keeps a log of audio calls in a bounded event ring, beside a table holding the last known state
 * of each voice. A voice call first updates the table entry, then record() copies that entry into
 * the next event slot, so an event shows the values after the change. Listener and reverb changes
 * belong to no voice and go through freshEvent() instead. Queries that depend on order walk the
 * ring from head_, its oldest event.
 */
#include "engine/audio/RecordingBackend.h"

#include <algorithm>

namespace nh {

// A limit of 0 is raised to 1, so nextEvent() has a slot to reuse and its modulo never divides by
// zero.
RecordingBackend::RecordingBackend(std::size_t maxEvents) : maxEvents_(std::max<std::size_t>(maxEvents, 1)) {}

// The slot may still hold an old event, so callers must overwrite each field. With maxEvents_ at
// 3, the fourth event takes slot 0 and moves head_ to 1, where the oldest remaining event now
// sits; dropped_ becomes 1.
AudioEvent& RecordingBackend::nextEvent() {
    if (events_.capacity() == 0) events_.reserve(maxEvents_);
    if (events_.size() < maxEvents_) return events_.emplace_back();
    AudioEvent& oldest = events_[head_];
    head_ = (head_ + 1) % events_.size();
    ++dropped_;
    return oldest;
}

void RecordingBackend::record(AudioEventKind kind, VoiceId voice, double now, double offset) {
    // Written field by field into its slot, so that an old event's clip name lends its storage.
    AudioEvent& e = nextEvent();
    e.time = now;
    e.kind = kind;
    e.voice = voice;
    e.offset = offset;
    // Looked up after the caller has changed the table, which is why a Stop or Gain event still
    // carries the voice's clip and its new values.
    if (const RecordedVoice* v = findVoice(voice)) {
        e.source = v->source;
        e.clip = v->clip;
        e.gain = v->params.gain;
        e.pitch = v->params.pitch;
        e.loop = v->params.loop;
        e.spatialBlend = v->params.spatialBlend;
        e.position = v->params.position;
        e.velocity = v->params.velocity;
    } else {
        // An unknown voice is still logged, with neutral values that replace whatever the reused
        // slot held before.
        e.source = 0;
        e.clip.clear();
        e.gain = 0.f;
        e.pitch = 1.f;
        e.loop = false;
        e.spatialBlend = 0.f;
        e.position = glm::vec3(0.f);
        e.velocity = glm::vec3(0.f);
    }
}

void RecordingBackend::start(VoiceId voice, SourceId source, const ClipRef& clip, const VoiceParams& params,
                             double offset, double now) {
    // Forget voices that ended long ago so that a long run keeps a bounded table.
    if (voices_.size() >= 4096) std::erase_if(voices_, [](const Voice& k) { return !k.v.sounding(); });
    // A voice id already in the table is restarted in place, so an id never has two entries.
    RecordedVoice* found = findVoice(voice);
    if (!found) {
        // One that ended a while ago gives its place to this voice.
        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& k) {
            // An entry that ended at 5.0 can be taken over from 15.0 on; until then voice() still
            // finds it for inspection.
            return !k.v.sounding() && now - k.v.endedAt >= kForgetEndedAfter;
        });
        if (old == voices_.end()) {
            if (voices_.capacity() == 0) voices_.reserve(kVoicesReserved);
            old = voices_.insert(voices_.end(), Voice{});
        }
        old->id = voice;
        found = &old->v;
    }
    RecordedVoice& v = *found;
    v.source = source;
    v.clip = clip ? clip->name() : std::string();
    v.params = params;
    v.startedAt = now;
    // A negative end time marks the voice as sounding, which matters when the entry is reused. It
    // has to be set before record() and before soundingVoices() is asked.
    v.endedAt = -1.0;
    record(AudioEventKind::Start, voice, now, offset);
}

void RecordingBackend::stop(VoiceId voice, double now) {
    // The entry stays in the table with its end time, so its final state can still be read.
    if (RecordedVoice* v = findVoice(voice)) v->endedAt = now;
    record(AudioEventKind::Stop, voice, now);
}

void RecordingBackend::finished(VoiceId voice, double now) {
    if (RecordedVoice* v = findVoice(voice)) v->endedAt = now;
    record(AudioEventKind::Finish, voice, now);
}

void RecordingBackend::setGain(VoiceId voice, float gain, double now) {
    if (RecordedVoice* v = findVoice(voice)) v->params.gain = gain;
    record(AudioEventKind::Gain, voice, now);
}

void RecordingBackend::setPitch(VoiceId voice, float pitch, double now) {
    if (RecordedVoice* v = findVoice(voice)) v->params.pitch = pitch;
    record(AudioEventKind::Pitch, voice, now);
}

void RecordingBackend::setLoop(VoiceId voice, bool loop, double now) {
    if (RecordedVoice* v = findVoice(voice)) v->params.loop = loop;
    record(AudioEventKind::Loop, voice, now);
}

void RecordingBackend::setSpatial(VoiceId voice, float spatialBlend, const glm::vec3& position,
                                  const glm::vec3& velocity, double now) {
    if (RecordedVoice* v = findVoice(voice)) {
        v->params.spatialBlend = spatialBlend;
        v->params.position = position;
        v->params.velocity = velocity;
    }
    record(AudioEventKind::Spatial, voice, now);
}

// Only the event keeps the offset; the voice's table entry does not change.
void RecordingBackend::seek(VoiceId voice, double offset, double now) { record(AudioEventKind::Seek, voice, now, offset); }

// A paused voice has no end time, so soundingVoices() goes on listing it.
void RecordingBackend::pause(VoiceId voice, double now) { record(AudioEventKind::Pause, voice, now); }

void RecordingBackend::resume(VoiceId voice, double now) { record(AudioEventKind::Resume, voice, now); }

AudioEvent& RecordingBackend::freshEvent(AudioEventKind kind, double now) {
    AudioEvent& e = nextEvent();
    // Resets voice, gain and the other fields that listener and reverb events do not set; a reused
    // slot would otherwise show an older event's values.
    e = AudioEvent{};
    e.time = now;
    e.kind = kind;
    return e;
}

void RecordingBackend::setListener(const ListenerPose& pose, double now) {
    listener_ = pose;
    AudioEvent& e = freshEvent(AudioEventKind::Listener, now);
    e.position = pose.position;
    e.velocity = pose.velocity;
}

void RecordingBackend::setReverb(const ReverbSettings& reverb, double now) {
    reverb_ = reverb;
    AudioEvent& e = freshEvent(AudioEventKind::Reverb, now);
    e.clip = reverb.name;
}

std::vector<AudioEvent> RecordingBackend::events() const {
    std::vector<AudioEvent> out;
    out.reserve(events_.size());
    forEachEvent([&](const AudioEvent& e) { out.push_back(e); });
    return out;
}

void RecordingBackend::clear() {
    events_.clear();
    // The emptied ring fills from index 0 again, so the oldest event must be looked for there.
    head_ = 0;
    dropped_ = 0;
    // Voices that ended are of no further use; sounding ones may still change.
    std::erase_if(voices_, [](const Voice& k) { return !k.v.sounding(); });
}

std::vector<AudioEvent> RecordingBackend::starts(std::string_view clip) const {
    std::vector<AudioEvent> out;
    forEachEvent([&](const AudioEvent& e) {
        // An empty name matches each start event.
        if (e.kind == AudioEventKind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
    });
    return out;
}

std::vector<AudioEvent> RecordingBackend::eventsOf(VoiceId voice) const {
    std::vector<AudioEvent> out;
    forEachEvent([&](const AudioEvent& e) {
        // Listener and reverb events carry the default voice 0, so without this test a query for
        // voice 0 would collect them too.
        if (e.voice == voice && e.kind != AudioEventKind::Listener && e.kind != AudioEventKind::Reverb) out.push_back(e);
    });
    return out;
}

int RecordingBackend::count(AudioEventKind kind) const {
    // Order does not matter for a count, so this walks the storage directly rather than from
    // head_.
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) { return e.kind == kind; }));
}

// The pointer leads into voices_: a later start() or clear() may move, reuse or erase the entry,
// so it should not be kept across them.
const RecordedVoice* RecordingBackend::voice(VoiceId voice) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& k) { return k.id == voice; });
    return it == voices_.end() ? nullptr : &it->v;
}

std::vector<VoiceId> RecordingBackend::soundingVoices() const {
    std::vector<std::pair<double, VoiceId>> live;
    for (const Voice& k : voices_)
        if (k.v.sounding()) live.emplace_back(k.v.startedAt, k.id);
    // Reused entries leave the table out of start order, hence the sort by start time; equal times
    // are ordered by voice id.
    std::sort(live.begin(), live.end());
    std::vector<VoiceId> out;
    out.reserve(live.size());
    for (const auto& [t, id] : live) out.push_back(id);
    return out;
}

}  // namespace nh
