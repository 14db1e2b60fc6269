#pragma once
// Clips made by our own code: tones, noise bursts, sweeps, shaped by an ADSR
// envelope, and a table of named recipes so that content can ask for a clip by
// name ("clip://footstep_1"). Every name yields a clip: a name without a recipe
// gets a short tone derived from the name's hash, the same on every run.
// See docs/audio.md for the list of named clips. A clip asked for is handed out at
// once with its length (a built-in recipe is measured without making its samples);
// its samples are made when first read, so a run without a sound device never makes
// them. Once made ahead is on (a sound device is open), every clip is also queued on
// the generator's own thread as it is asked for, in that order (lazyClip).
#include "engine/audio/AudioClip.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace nh {

// Attack, decay and release in seconds; sustain is a level in [0, 1]. When the
// three times do not fit into a clip they are shortened in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.f;
    float sustain = 1.f;
    float release = 0.01f;

    float level(float t, float duration) const;
};

enum class Wave { Sine, Square, Triangle, Saw };

class ClipGenerator {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::string_view kScheme = "clip://";
    using Recipe = std::function<AudioClip(const std::string& name)>;

    ClipGenerator();  // holds the built-in recipes
    ~ClipGenerator();  // finishes the clip being made and stops its thread; later ones stay silent
    ClipGenerator(const ClipGenerator&) = delete;
    ClipGenerator& operator=(const ClipGenerator&) = delete;

    // The process-wide generator that content loading and every World's audio
    // system share (clips are pure functions of their names, so one cache serves).
    // Tests that add recipes make a generator of their own.
    static ClipGenerator& standard();

    // The clip for "clip://name" or "name", made once and cached.
    ClipRef clip(std::string_view nameOrPath);
    // On: the clips handed out and not made yet, and every later one, are made on
    // the generator's thread ahead of their first read. Off (the start): on first read.
    void setMakeAhead(bool on);
    bool makesAhead() const;
    // Waits until every clip queued so far is made.
    void finish();
    bool hasRecipe(std::string_view name) const;
    // Replaces a recipe of that name. An added recipe is made once to learn its length,
    // when its clip's length is first read.
    void addRecipe(std::string name, Recipe recipe);
    std::vector<std::string> recipeNames() const;

    static bool isClipPath(std::string_view path);
    static std::string_view stripScheme(std::string_view nameOrPath);

    // Building blocks (mono, kSampleRate). amplitude is the peak in [0, 1].
    static AudioClip tone(std::string name, float hz, float seconds, Wave wave = Wave::Sine,
                          float amplitude = 0.5f, Envelope envelope = {});
    static AudioClip sweep(std::string name, float fromHz, float toHz, float seconds,
                           Wave wave = Wave::Sine, float amplitude = 0.5f, Envelope envelope = {});
    // brightness in (0, 1]: 1 is white noise, small values a dull thump (one-pole low-pass).
    static AudioClip noiseBurst(std::string name, float seconds, std::uint32_t seed,
                                float amplitude = 0.5f, Envelope envelope = {}, float brightness = 1.f);
    static AudioClip silence(std::string name, float seconds);
    static AudioClip sequence(std::string name, const std::vector<AudioClip>& parts);  // one after another
    static AudioClip mix(std::string name, const std::vector<AudioClip>& layers);      // summed, limited to [-1, 1]
    // The clip a name without a recipe gets.
    static AudioClip fromName(std::string name);
    // FNV-1a, 64 bits: stable across platforms and runs.
    static std::uint64_t hashName(std::string_view name);

private:
    struct Entry {
        Recipe make;
        bool measurable = false;  // built only of the building blocks above
    };
    void work();
    void queue(const ClipRef& clip);  // under mutex_

    std::map<std::string, Entry, std::less<>> recipes_;
    mutable std::mutex mutex_;  // content may be loaded off the main thread
    std::unordered_map<std::string, ClipRef> cache_;
    bool makeAhead_ = false;
    // Clips to make, oldest first, and the thread that makes them (started on the first).
    std::deque<std::weak_ptr<const AudioClip>> queue_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace nh
