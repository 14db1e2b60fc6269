#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate.
// Clips are shared, immutable assets (ClipRef); voices and backends keep them
// alive while they play. A clip may be made ahead of its samples (deferredClip): its
// name is known at once, and the first read of anything else waits until another
// thread has made them.
#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace nh {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    AudioClip(const AudioClip& other);
    AudioClip& operator=(const AudioClip& other);
    AudioClip(AudioClip&&) noexcept = default;
    AudioClip& operator=(AudioClip&&) noexcept = default;

    const std::string& name() const { return name_; }
    int sampleRate() const;
    int channels() const;
    const std::vector<float>& samples() const;
    std::size_t frames() const;
    // Length in seconds at pitch 1.
    double length() const;
    bool empty() const { return frames() == 0; }
    // The samples are in this clip (reads do not wait).
    bool ready() const;

private:
    friend std::shared_ptr<const AudioClip> deferredClip(std::string name, std::future<AudioClip> made);
    struct Pending;
    void settle() const;

    std::string name_;
    // Filled once by settle() for a deferred clip, and never changed after.
    mutable int sampleRate_ = 44100;   // [Limit: >= 1]
    mutable int channels_ = 1;         // [Limit: 1 or 2]
    mutable std::vector<float> samples_;
    std::shared_ptr<Pending> pending_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A clip named `name` whose content is what `made` yields (made on another thread).
ClipRef deferredClip(std::string name, std::future<AudioClip> made);

}  // namespace nh
