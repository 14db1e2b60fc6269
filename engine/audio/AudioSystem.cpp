// The audio clock runs on the frame's real (unscaled) time: sound goes on while
// the game is paused, so a clip's end and a music fade are timed the way they are
// heard. In a headless run that time is the simulated clock, so runs repeat.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace nh {

AudioSystem::AudioSystem(World& world)
    : world_(world), mixer_(std::make_unique<AudioMixer>(std::make_unique<RecordingBackend>(), world.time().unscaledTime())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::useBackend(std::unique_ptr<AudioBackend> backend) { mixer_->replaceBackend(std::move(backend)); }

bool AudioSystem::useDevice(std::unique_ptr<AudioBackend> device) {
    const bool heard = !device->silent();
    useBackend(std::move(device));
    // A device plays samples: make them ahead of the voices that will need them.
    if (heard) clips().setMakeAhead(true);
    return heard;
}

RecordingBackend* AudioSystem::recording() { return dynamic_cast<RecordingBackend*>(&mixer_->backend()); }

AudioListener* AudioSystem::activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

void AudioSystem::onInput(World& world) { mixer_->advanceTo(world.time().unscaledTime()); }

void AudioSystem::onRender(World& world) {
    syncListener();
    syncReverb();
    const float dt = world.time().unscaledDeltaTime();
    for (AudioSource* s : sources_) s->sync(*mixer_, dt);
}

glm::vec3 AudioSystem::velocity(const glm::vec3& from, const glm::vec3& to, float dt) {
    if (!(dt > 0.f)) return glm::vec3(0.f);
    const glm::vec3 v = (to - from) / dt;
    // Faster than anyone runs is a jump (a teleport, a camera switch), not a motion.
    return glm::length(v) <= kMaxSpeed ? v : glm::vec3(0.f);
}

void AudioSystem::syncListener() {
    const AudioListener* l = activeListener();
    if (!l) {
        lastListener_ = nullptr;
        return;
    }
    const Transform& t = l->transform();
    ListenerPose pose{t.position(), t.forward(), t.up()};
    // Ears that were just switched (to a hiding place's camera) have not moved.
    if (l == lastListener_) pose.velocity = velocity(lastListenerPosition_, pose.position, world_.time().unscaledDeltaTime());
    lastListener_ = l;
    lastListenerPosition_ = pose.position;
    mixer_->setListener(pose);
}

void AudioSystem::syncReverb() {
    zone_ = nullptr;
    const glm::vec3 ear = mixer_->listener().position;
    for (ReverbZone* z : zones_)
        if (z->contains(ear) && (!zone_ || z->volume() < zone_->volume())) zone_ = z;
    mixer_->setReverb(zone_ ? zone_->settings() : defaultReverb_);
}

int AudioSystem::addObserver(std::function<void(const SoundEvent&)> fn) {
    observers_.emplace_back(nextObserver_, std::move(fn));
    return nextObserver_++;
}

void AudioSystem::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void AudioSystem::notify(const SoundEvent& e) const {
    for (const auto& o : observers_) o.second(e);
}

const char* SoundEvent::kindName(Kind k) {
    switch (k) {
        case Kind::Play: return "play";
        case Kind::OneShot: return "one-shot";
        case Kind::Stop: return "stop";
        case Kind::Volume: return "volume";
        case Kind::Pause: return "pause";
        case Kind::UnPause: return "unpause";
    }
    return "?";
}

void AudioSystem::attach(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::detach(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::attach(ReverbZone& zone) {
    if (std::find(zones_.begin(), zones_.end(), &zone) == zones_.end()) zones_.push_back(&zone);
}

void AudioSystem::detach(ReverbZone& zone) {
    std::erase(zones_, &zone);
    if (zone_ == &zone) zone_ = nullptr;
}

void AudioSystem::attach(AudioListener& listener) {
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
    syncListener();  // sounds started in this frame are placed for the new ears
}

void AudioSystem::detach(AudioListener& listener) {
    std::erase(listeners_, &listener);
    syncListener();
}

}  // namespace nh
