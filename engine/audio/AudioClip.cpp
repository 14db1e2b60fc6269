#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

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

std::size_t AudioClip::frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }

double AudioClip::length() const { return static_cast<double>(frames()) / sampleRate_; }

}  // namespace nh
