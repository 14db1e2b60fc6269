/*
 * Holds a clip's samples, either given at construction or made later by a stored function. Lazy
 * clips share one path: accessors that need the content call settle(), which runs the maker under
 * a once flag and moves its result into the mutable fields. When a shape was given, rate, channels
 * and frames are answered from it without making anything.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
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
    // Non-finite samples turn into silence before the clamp, which would let a NaN through.
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0.f;
        s = std::clamp(s, -1.f, 1.f);
    }
}

// Settles the other clip first and leaves pending_ empty, so a copy is an ordinary clip with its
// samples in place.
AudioClip::AudioClip(const AudioClip& other) : name_(other.name_), outlineFrames_(other.outlineFrames_) {
    other.settle();
    sampleRate_ = other.sampleRate_;
    channels_ = other.channels_;
    samples_ = other.samples_;
}

AudioClip AudioClip::outline(std::string name, std::size_t frames) {
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.outlineFrames_ = frames;
    return clip;
}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this != &other) *this = AudioClip(other);
    return *this;
}

// Sits behind a pointer because a once flag and an atomic can be neither copied nor moved, while
// clips can be moved.
struct AudioClip::Pending {
    std::once_flag once;
    std::function<AudioClip()> make;  // dropped once used
    std::optional<Shape> shape;
    std::atomic<bool> done{false};
};

ClipRef lazyClip(std::string name, std::optional<AudioClip::Shape> shape, std::function<AudioClip()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->pending_ = std::make_shared<AudioClip::Pending>();
    if (shape) {
        // The same limits a made clip keeps.
        shape->sampleRate = shape->sampleRate < 1 ? 44100 : shape->sampleRate;
        shape->channels = shape->channels == 2 ? 2 : 1;
        clip->sampleRate_ = shape->sampleRate;
        clip->channels_ = shape->channels;
    }
    clip->pending_->shape = shape;
    clip->pending_->make = std::move(make);
    return clip;
}

void AudioClip::settle() const {
    if (!pending_) return;
    std::call_once(pending_->once, [this] {
        AudioClip made;
        try {
            if (pending_->make) made = pending_->make();
        } catch (const std::exception& e) {
            log::error("Audio: clip '{}' could not be made: {}", name_, e.what());
            made = AudioClip();
        }
        // Frees whatever the maker captured; it is not called again.
        pending_->make = nullptr;
        if (const auto& shape = pending_->shape) {
            // The length told ahead holds: the samples are fitted to it.
            samples_ = std::move(made.samples_);
            // Samples interleaved for another channel count would be misread, so they are dropped
            // and the resize below leaves pure silence. A shape of 100 stereo frames always ends
            // up with 200 samples.
            if (made.channels_ != shape->channels) samples_.clear();
            samples_.resize(shape->frames * static_cast<std::size_t>(shape->channels), 0.f);
        } else {
            sampleRate_ = made.sampleRate_;
            channels_ = made.channels_;
            samples_ = std::move(made.samples_);  // taken, not copied: the samples live here only
        }
        // Set last, so ready() turns true only once the samples are in place.
        pending_->done = true;
    });
}

bool AudioClip::ready() const { return !pending_ || pending_->done; }

bool AudioClip::shapeKnown() const { return pending_ && pending_->shape; }

int AudioClip::sampleRate() const {
    // A known shape fixed the rate at creation; otherwise the field holds just a default until
    // settle() fills it.
    if (!shapeKnown()) settle();
    return sampleRate_;
}

int AudioClip::channels() const {
    if (!shapeKnown()) settle();
    return channels_;
}

const std::vector<float>& AudioClip::samples() const {
    settle();
    return samples_;
}

std::size_t AudioClip::frames() const {
    if (shapeKnown()) return pending_->shape->frames;
    // An outline has no samples to count, so its stored length answers.
    if (outlineFrames_ > 0) return outlineFrames_;
    settle();
    return samples_.size() / static_cast<std::size_t>(channels_);
}

double AudioClip::length() const { return static_cast<double>(frames()) / sampleRate(); }

}  // namespace nh
