#pragma once
// Clips made by our own code: tones, noise bursts, sweeps, shaped by an ADSR
// envelope, and a table of named recipes so that content can ask for a clip by
// name ("clip://footstep_1"). Every name yields a clip: a name without a recipe
// gets a short tone derived from the name's hash, the same on every run.
// See docs/audio.md for the list of named clips. A clip asked for is handed out at
// once and made on the generator's own thread, in the order asked; reading its
// samples before they are made waits for them (deferredClip).
#include "engine/audio/AudioClip.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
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

    // The clip for "clip://name" or "name", generated once (on the generator's
    // thread) and cached.
    ClipRef clip(std::string_view nameOrPath);
    // Waits until every clip asked for so far is made.
    void finish();
    bool hasRecipe(std::string_view name) const;
    void addRecipe(std::string name, Recipe recipe);  // replaces a recipe of that name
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
    void work();

    std::map<std::string, Recipe, std::less<>> recipes_;
    mutable std::mutex mutex_;  // content may be loaded off the main thread
    std::unordered_map<std::string, ClipRef> cache_;
    // Clips to make, oldest first, and the thread that makes them (started on the first).
    std::deque<std::packaged_task<AudioClip()>> queue_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace nh
