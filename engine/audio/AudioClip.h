#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate.
// Clips are shared, immutable assets (ClipRef); voices and backends keep them
// alive while they play.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nh {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frames() const;
    // Length in seconds at pitch 1.
    double length() const;
    bool empty() const { return frames() == 0; }

private:
    std::string name_;
    int sampleRate_ = 44100;   // [Limit: >= 1]
    int channels_ = 1;         // [Limit: 1 or 2]
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace nh
