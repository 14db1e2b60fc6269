#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate.
// Clips are shared, immutable assets (ClipRef); voices and backends keep them
// alive while they play. A clip may be handed out before its samples exist
// (lazyClip): its name, and its length when the maker knows it ahead, are there at
// once; the samples are made once, by whichever comes first of a maker thread
// (makeSamples) and the first read that needs them (which then makes them itself,
// or waits for the maker already at it).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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
    // Makes the samples of a lazy clip now, on this thread, unless they are made.
    void makeSamples() const { settle(); }

    // What a lazy clip's maker knows before making it.
    struct Shape {
        int sampleRate = 44100;
        int channels = 1;
        std::size_t frames = 0;
    };

private:
    friend std::shared_ptr<const AudioClip> lazyClip(std::string name, std::optional<Shape> shape,
                                                     std::function<AudioClip()> make);
    friend class ClipGenerator;
    struct Pending;
    void settle() const;
    bool shapeKnown() const;
    // A clip that only knows its length (the generator measures a recipe with these).
    static AudioClip outline(std::string name, std::size_t frames);

    std::string name_;
    // Filled once by settle() for a deferred clip, and never changed after.
    mutable int sampleRate_ = 44100;   // [Limit: >= 1]
    mutable int channels_ = 1;         // [Limit: 1 or 2]
    mutable std::vector<float> samples_;
    std::shared_ptr<Pending> pending_;
    std::size_t outlineFrames_ = 0;  // an outline's length; its samples stay empty
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A clip named `name` whose content is what `make` yields, made when first needed.
// With a shape, its rate, channels, frames and length are read without making it,
// and the made samples are cut or padded with silence to that many frames. A maker
// that throws gives silence.
ClipRef lazyClip(std::string name, std::optional<AudioClip::Shape> shape, std::function<AudioClip()> make);

}  // namespace nh
