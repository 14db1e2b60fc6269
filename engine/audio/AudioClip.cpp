#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace nh {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate_ < 1) {
        log::warn("Audio: clip '{}' has sample rate {}; using 44100", name_, sampleRate_);
        sampleRate_ = 44100;
    }
    if (channels_ != 1 && channels_ != 2) {
        log::warn("Audio: clip '{}' has {} channels; treating it as mono", name_, channels_);
        channels_ = 1;
    }
    // A trailing partial frame cannot be played; drop it rather than read past the end.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0.f;
        s = std::clamp(s, -1.f, 1.f);
    }
}

AudioClip::AudioClip(const AudioClip& other) : name_(other.name_) {
    other.settle();
    sampleRate_ = other.sampleRate_;
    channels_ = other.channels_;
    samples_ = other.samples_;
}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this != &other) *this = AudioClip(other);
    return *this;
}

struct AudioClip::Pending {
    std::once_flag once;
    std::future<AudioClip> made;
    std::atomic<bool> done{false};
};

ClipRef deferredClip(std::string name, std::future<AudioClip> made) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->pending_ = std::make_shared<AudioClip::Pending>();
    clip->pending_->made = std::move(made);
    return clip;
}

void AudioClip::settle() const {
    if (!pending_) return;
    std::call_once(pending_->once, [this] {
        try {
            AudioClip made = pending_->made.get();  // taken, not copied: the samples live here only
            sampleRate_ = made.sampleRate();
            channels_ = made.channels();
            samples_ = std::move(made.samples_);
        } catch (const std::future_error&) {
            // Its maker went away before making it: the clip stays silent.
        }
        pending_->done = true;
    });
}

bool AudioClip::ready() const { return !pending_ || pending_->done; }

int AudioClip::sampleRate() const {
    settle();
    return sampleRate_;
}

int AudioClip::channels() const {
    settle();
    return channels_;
}

const std::vector<float>& AudioClip::samples() const {
    settle();
    return samples_;
}

std::size_t AudioClip::frames() const {
    settle();
    return samples_.size() / static_cast<std::size_t>(channels_);
}

double AudioClip::length() const { return static_cast<double>(frames()) / sampleRate(); }

}  // namespace nh
