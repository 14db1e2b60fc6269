// Generated clips. Everything here is deterministic: the same name always gives
// the same samples, so recorded runs and tests compare exactly.
//
// Recipes are short sketches of the house's sounds built from the building
// blocks; they aim for something recognisable (a dull thump for a step, a rising
// saw for power coming on), not for realism.
#include "engine/audio/ClipGenerator.h"

#include "engine/core/Log.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>

namespace nh {
namespace {

// Synthesises mono 44.1 kHz clips from oscillators, filtered noise and envelopes, and hands them
// out by name through a cache. clip() looks up a recipe, or falls back to a tone derived from the
// name, learns a built-in recipe's length by running it with the blocks in counting mode, and
// returns a lazy clip. Samples are made when first read, or earlier by a worker thread fed from a
// queue. One mutex guards the recipes, the cache, the queue and its flags; the worker releases it
// while it makes samples, so other callers are not held up.
constexpr float kTwoPi = 6.28318530717958647692f;

// While a built-in recipe is measured, the building blocks give outlines: clips that
// know their length and hold no samples.
thread_local bool measuring = false;

// Caps a clip at 600 seconds, which is 26,460,000 frames. The negated test also sends NaN to 0,
// which a plain seconds <= 0 would let through. Counted and real clips both take their lengths
// from here, so the two agree.
std::size_t frameCount(float seconds) {
    if (!(seconds > 0.f)) return 0;
    return static_cast<std::size_t>(std::lround(std::min(seconds, 600.f) * ClipGenerator::kSampleRate));
}

// The sine starts at 0, but the triangle and saw start at -1 and the square at 1, so those rely on
// the envelope's attack to begin without a click. The triangle's halves meet at phase 0.5, where
// both formulas give 1.
float waveAt(Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 1.f : -1.f;
        case Wave::Triangle: return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
        case Wave::Saw: return 2.f * phase - 1.f;
    }
    return 0.f;
}

// xorshift32: a tiny generator whose output is fixed by its seed on every platform.
struct Noise {
    std::uint32_t state;
    // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
    // non-zero value.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// Adds phase up frame by frame instead of computing it from time, so a sweep changes pitch without
// jumps in the wave.
AudioClip oscillator(std::string name, float fromHz, float toHz, float seconds, Wave wave, float amplitude,
                     const Envelope& env) {
    const std::size_t n = frameCount(seconds);
    std::vector<float> s(n);
    // A geometric glide covers equal musical intervals in equal times: 80 to 400 Hz passes about
    // 179 Hz halfway, where a straight line would pass 240. It needs both ends above zero for the
    // ratio and its power; other sweeps go linearly.
    const bool geometric = fromHz > 0.f && toHz > 0.f;
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / ClipGenerator::kSampleRate;
        // Reaches exactly 1 on the last frame, so a sweep arrives at toHz. A single frame would
        // divide by zero, hence the 0.
        const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
        const float hz = fromHz == toHz ? fromHz
                         : geometric ? fromHz * std::pow(toHz / fromHz, u) : fromHz + (toHz - fromHz) * u;
        s[i] = amplitude * env.level(t, seconds) * waveAt(wave, static_cast<float>(phase));
        phase += static_cast<double>(hz) / ClipGenerator::kSampleRate;
        phase -= std::floor(phase);
    }
    return AudioClip(std::move(name), ClipGenerator::kSampleRate, 1, std::move(s));
}

Envelope pluck(float decay, float sustain = 0.f, float release = 0.02f) {
    return Envelope{0.002f, decay, sustain, release};
}

using G = ClipGenerator;

AudioClip footstep(const std::string& name, std::uint32_t seed, float brightness) {
    return G::noiseBurst(name, 0.14f, seed, 0.7f, pluck(0.08f, 0.15f, 0.04f), brightness);
}

// A short melody over a drone; loops without a click because both ends are silent.
AudioClip music(const std::string& name, float rootHz, const std::vector<int>& steps, float noteSeconds) {
    std::vector<AudioClip> notes;
    for (int st : steps) {
        if (st < -24) {
            notes.push_back(G::silence(name, noteSeconds));
            continue;
        }
        const float hz = rootHz * 2.f * std::pow(2.f, static_cast<float>(st) / 12.f);
        notes.push_back(G::tone(name, hz, noteSeconds, Wave::Triangle, 0.25f, Envelope{0.02f, 0.3f, 0.5f, 0.2f}));
    }
    const float total = noteSeconds * static_cast<float>(steps.size());
    AudioClip melody = G::sequence(name, notes);
    AudioClip drone = G::tone(name, rootHz, total, Wave::Sine, 0.3f, Envelope{0.5f, 0.f, 1.f, 0.5f});
    AudioClip fifth = G::tone(name, rootHz * 1.5f, total, Wave::Sine, 0.12f, Envelope{1.f, 0.f, 1.f, 1.f});
    return G::mix(name, {drone, fifth, melody});
}

// A laugh: falling "ha"s, each a buzzing voice with breath on it.
AudioClip laugh(const std::string& name) {
    std::vector<AudioClip> parts;
    const float pitches[] = {330.f, 311.f, 294.f, 262.f, 233.f};
    std::uint32_t seed = 71;
    for (float hz : pitches) {
        const float len = hz > 250.f ? 0.13f : 0.2f;
        parts.push_back(G::mix(name, {G::sweep(name, hz, hz * 0.92f, len, Wave::Saw, 0.22f, pluck(len * 0.7f, 0.3f)),
                                      G::tone(name, hz * 2.f, len, Wave::Triangle, 0.08f, pluck(len * 0.5f)),
                                      G::noiseBurst(name, len, seed++, 0.12f, pluck(len * 0.6f), 0.6f)}));
        parts.push_back(G::silence(name, 0.07f));
    }
    return G::sequence(name, parts);
}

// A whisper: bright breath in uneven syllables, no voice.
AudioClip whisper(const std::string& name) {
    std::vector<AudioClip> parts;
    const float lengths[] = {0.18f, 0.1f, 0.26f, 0.14f, 0.32f, 0.12f};
    std::uint32_t seed = 83;
    for (float len : lengths) {
        parts.push_back(G::noiseBurst(name, len, seed++, 0.3f, Envelope{0.03f, len * 0.4f, 0.5f, 0.05f}, 0.55f));
        parts.push_back(G::silence(name, 0.05f));
    }
    return G::sequence(name, parts);
}

}  // namespace

// Gives the gain at t seconds into a clip of the given length: up to 1, down to sustain, a hold,
// then a fade to 0. For pluck(0.08, 0.15, 0.04) over 0.14 s, t = 0.042 is halfway through the
// decay and gives 0.575; t = 0.12 is halfway through the release and gives 0.075.
float Envelope::level(float t, float duration) const {
    float a = std::max(attack, 0.f), d = std::max(decay, 0.f), r = std::max(release, 0.f);
    const float sum = a + d + r;
    // Once squeezed, the three times fill the clip exactly and no hold is left.
    if (sum > duration && sum > 0.f) {
        const float k = duration / sum;
        a *= k;
        d *= k;
        r *= k;
    }
    const float s = std::clamp(sustain, 0.f, 1.f);
    if (t < 0.f || t > duration) return 0.f;
    if (t < a) return t / a;
    if (t < a + d) return 1.f - (1.f - s) * (t - a) / d;
    const float releaseStart = duration - r;
    if (t >= releaseStart && r > 0.f) return s * std::max(0.f, (duration - t) / r);
    return s;
}

// Built-in recipes use nothing but the building blocks (tone, sweep, noiseBurst, silence,
// sequence, mix): their length is measured by running them with blocks that only count
// frames, so a recipe that reads or reshapes samples itself would be told a wrong length.
ClipGenerator::ClipGenerator() {
    // Marks each recipe as measurable, which lets clip() run it in counting mode. emplace keeps
    // the first entry of a name, so a second add() with the same name would change nothing.
    auto add = [this](std::string n, Recipe r) { recipes_.emplace(std::move(n), Entry{std::move(r), true}); };
    add("footstep", [](const std::string& n) { return footstep(n, 11, 0.2f); });
    add("footstep_1", [](const std::string& n) { return footstep(n, 11, 0.2f); });
    add("footstep_2", [](const std::string& n) { return footstep(n, 23, 0.16f); });
    add("footstep_3", [](const std::string& n) { return footstep(n, 37, 0.24f); });
    add("footstep_4", [](const std::string& n) { return footstep(n, 41, 0.18f); });
    add("step", [](const std::string& n) { return footstep(n, 53, 0.22f); });
    add("jump", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.15f, 5, 0.4f, pluck(0.1f), 0.3f),
                       sweep(n, 160.f, 260.f, 0.15f, Wave::Sine, 0.3f, pluck(0.12f))});
    });
    add("land", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.22f, 7, 0.8f, pluck(0.15f, 0.1f), 0.1f),
                       tone(n, 70.f, 0.22f, Wave::Sine, 0.5f, pluck(0.18f))});
    });
    add("door_open", [](const std::string& n) {
        return mix(n, {sweep(n, 140.f, 230.f, 0.9f, Wave::Saw, 0.2f, Envelope{0.05f, 0.3f, 0.6f, 0.2f}),
                       noiseBurst(n, 0.9f, 13, 0.15f, Envelope{0.05f, 0.f, 1.f, 0.2f}, 0.05f)});
    });
    add("door_close", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.3f, 17, 0.9f, pluck(0.2f), 0.08f),
                       tone(n, 60.f, 0.3f, Wave::Sine, 0.5f, pluck(0.25f))});
    });
    add("door_locked", [](const std::string& n) {
        const AudioClip click = noiseBurst(n, 0.05f, 19, 0.8f, pluck(0.04f), 0.4f);
        const AudioClip gap = silence(n, 0.05f);
        return sequence(n, {click, gap, click, gap, click});
    });
    add("pickup", [](const std::string& n) {
        return sequence(n, {tone(n, 660.f, 0.07f, Wave::Triangle, 0.4f, pluck(0.05f, 0.5f)),
                            tone(n, 990.f, 0.12f, Wave::Triangle, 0.4f, pluck(0.1f))});
    });
    add("zap", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.3f, 29, 0.4f, pluck(0.25f, 0.2f), 0.9f),
                       tone(n, 120.f, 0.3f, Wave::Square, 0.2f, pluck(0.25f, 0.2f))});
    });
    add("power_up", [](const std::string& n) {
        return sweep(n, 80.f, 400.f, 1.2f, Wave::Saw, 0.3f, Envelope{0.05f, 0.f, 1.f, 0.3f});
    });
    add("switch_click", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.05f, 89, 0.6f, pluck(0.03f), 0.8f),
                       tone(n, 2400.f, 0.03f, Wave::Square, 0.15f, pluck(0.02f))});
    });
    add("beep", [](const std::string& n) { return tone(n, 1000.f, 0.08f, Wave::Sine, 0.5f); });
    add("denied", [](const std::string& n) {
        return sequence(n, {tone(n, 200.f, 0.15f, Wave::Square, 0.3f), silence(n, 0.05f),
                            tone(n, 160.f, 0.25f, Wave::Square, 0.3f)});
    });
    add("slash", [](const std::string& n) { return noiseBurst(n, 0.25f, 31, 0.7f, pluck(0.2f), 0.7f); });
    add("slash_2", [](const std::string& n) {
        return mix(n, {noiseBurst(n, 0.4f, 43, 0.6f, pluck(0.3f), 0.5f),
                       sweep(n, 400.f, 120.f, 0.4f, Wave::Saw, 0.25f, pluck(0.35f))});
    });
    add("projector", [](const std::string& n) {
        return mix(n, {tone(n, 50.f, 2.f, Wave::Square, 0.1f, Envelope{0.01f, 0.f, 1.f, 0.01f}),
                       noiseBurst(n, 2.f, 47, 0.15f, Envelope{0.01f, 0.f, 1.f, 0.01f}, 0.2f)});
    });
    add("recorder", [](const std::string& n) { return music(n, 196.f, {0, 3, 7, 3, 0, -2, 0, -99}, 0.375f); });
    // The parts add up to 0.12 + 0.15 + 0.12 + 0.61 = 1 s, so a loop beats in pairs, once a
    // second.
    add("heartbeat", [](const std::string& n) {
        const AudioClip thump = tone(n, 55.f, 0.12f, Wave::Sine, 0.8f, pluck(0.1f));
        return sequence(n, {thump, silence(n, 0.15f), thump, silence(n, 0.61f)});
    });
    add("ambient_wind", [](const std::string& n) {
        return noiseBurst(n, 6.f, 59, 0.3f, Envelope{1.5f, 0.f, 1.f, 1.5f}, 0.03f);
    });
    add("music_level", [](const std::string& n) {
        return music(n, 110.f, {0, 3, 7, 3, 8, 7, 3, -99, 0, 3, 7, 10, 8, 7, 5, -99}, 0.5f);
    });
    add("music_menu", [](const std::string& n) {
        return music(n, 98.f, {0, -99, 3, -99, 7, 5, 3, -99}, 0.75f);
    });
    add("crying", [](const std::string& n) {
        // Three falling sobs, a breath, a pause; silent at both ends so it loops cleanly.
        const Envelope sob{0.04f, 0.15f, 0.6f, 0.12f};
        std::vector<AudioClip> parts;
        for (float hz : {560.f, 520.f, 600.f}) {
            parts.push_back(mix(n, {sweep(n, hz, hz * 0.72f, 0.38f, Wave::Triangle, 0.22f, sob),
                                   sweep(n, hz * 2.f, hz * 1.44f, 0.38f, Wave::Sine, 0.05f, sob)}));
            parts.push_back(silence(n, 0.12f));
        }
        parts.push_back(noiseBurst(n, 0.3f, 61, 0.12f, Envelope{0.1f, 0.f, 1.f, 0.15f}, 0.3f));
        parts.push_back(silence(n, 1.4f));
        return sequence(n, parts);
    });
    add("clown_laugh", laugh);
    add("clown_whisper", whisper);
    add("game_over", [](const std::string& n) {
        return sweep(n, 300.f, 80.f, 1.5f, Wave::Saw, 0.3f, Envelope{0.01f, 0.f, 1.f, 0.5f});
    });
}

ClipGenerator& ClipGenerator::standard() {
    static ClipGenerator generator;
    return generator;
}

// The flag and the emptied queue change under one lock, so the worker sees both together. The join
// comes after the lock is released, because the worker needs the mutex to end its round; joining
// while holding it would hang.
ClipGenerator::~ClipGenerator() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();  // clips not made by now are made by their first read, if any
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// The lock is held throughout, so two threads asking for the same name get the same clip. A
// measured recipe runs under this lock and so must not call clip() or another method that locks.
ClipRef ClipGenerator::clip(std::string_view nameOrPath) {
    const std::string name(stripScheme(nameOrPath));
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto recipe = recipes_.find(name);
    // The entry is copied, and the lazy clip gets its own copy of the recipe, so a later
    // addRecipe() does not change a clip already handed out.
    const Entry entry = recipe != recipes_.end() ? recipe->second : Entry{Recipe(fromName), true};
    std::optional<AudioClip::Shape> shape;
    if (entry.measurable) {
        // Built of the blocks alone, a recipe's length is known without its samples.
        measuring = true;
        // The flag is per thread, so the worker can go on making real samples while this thread
        // only counts. It must be off again before this thread makes samples, or the blocks would
        // return empty outlines.
        try {
            shape = AudioClip::Shape{kSampleRate, 1, entry.make(name).frames()};
        } catch (const std::exception&) {
            shape.reset();  // made (and its failure logged) when first read
        }
        measuring = false;
    }
    ClipRef made = lazyClip(name, shape, [name, make = entry.make] { return make(name); });
    cache_.emplace(name, made);
    if (makeAhead_) queue(made);
    return made;
}

// The queue keeps weak references, so waiting here does not keep a replaced clip alive. A worker
// started here blocks on the mutex until the caller lets go, then finds the clip in the queue.
void ClipGenerator::queue(const ClipRef& clip) {
    queue_.push_back(clip);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
}

// Only the change from off to on queues the waiting clips, in the cache's order and not the order
// they were asked for. Switching off leaves clips already queued for the worker to make.
void ClipGenerator::setMakeAhead(bool on) {
    std::lock_guard lock(mutex_);
    if (on && !makeAhead_)
        for (const auto& [name, clip] : cache_)
            if (!clip->ready()) queue(clip);
    makeAhead_ = on;
}

bool ClipGenerator::makesAhead() const {
    std::lock_guard lock(mutex_);
    return makeAhead_;
}

void ClipGenerator::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to make
        ClipRef clip = queue_.front().lock();
        queue_.pop_front();
        // Set before unlocking, so that finish() does not take an empty queue for finished work
        // while the last clip is still being made.
        busy_ = true;
        lock.unlock();
        if (clip) clip->makeSamples();
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
#ifdef __GLIBC__
            // Mixing leaves freed scratch in this thread's own heap; give it back.
            malloc_trim(0);
#endif
            idle_.notify_all();
        }
    }
}

// Waits for the whole queue, so clips queued in the meantime prolong the wait. With nothing queued
// it returns at once, even if clips are still unmade because making ahead is off.
void ClipGenerator::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool ClipGenerator::hasRecipe(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return recipes_.find(stripScheme(name)) != recipes_.end();
}

// Erasing the cached clip makes the next clip() use the new recipe, and must happen before name is
// moved away. The entry is not measurable because such a recipe may read samples, which outlines
// do not have. Give the bare name: clip() strips the scheme before it looks, and nothing is
// stripped here.
void ClipGenerator::addRecipe(std::string name, Recipe recipe) {
    std::lock_guard lock(mutex_);
    cache_.erase(name);
    recipes_.insert_or_assign(std::move(name), Entry{std::move(recipe), false});
}

std::vector<std::string> ClipGenerator::recipeNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [n, r] : recipes_) names.push_back(n);
    return names;
}

bool ClipGenerator::isClipPath(std::string_view path) { return path.substr(0, kScheme.size()) == kScheme; }

std::string_view ClipGenerator::stripScheme(std::string_view nameOrPath) {
    return isClipPath(nameOrPath) ? nameOrPath.substr(kScheme.size()) : nameOrPath;
}

AudioClip ClipGenerator::tone(std::string name, float hz, float seconds, Wave wave, float amplitude, Envelope env) {
    if (measuring) return AudioClip::outline(std::move(name), frameCount(seconds));
    return oscillator(std::move(name), hz, hz, seconds, wave, amplitude, env);
}

AudioClip ClipGenerator::sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave, float amplitude,
                               Envelope env) {
    if (measuring) return AudioClip::outline(std::move(name), frameCount(seconds));
    return oscillator(std::move(name), fromHz, toHz, seconds, wave, amplitude, env);
}

AudioClip ClipGenerator::noiseBurst(std::string name, float seconds, std::uint32_t seed, float amplitude, Envelope env,
                                    float brightness) {
    const std::size_t n = frameCount(seconds);
    if (measuring) return AudioClip::outline(std::move(name), n);
    std::vector<float> s(n);
    Noise noise(seed);
    // The lower bound keeps the division below valid. A brightness of 0.2 is made up by about
    // 2.24; from 1/64 down the gain stops at 8, so very dull bursts stay quieter.
    const float k = std::clamp(brightness, 0.001f, 1.f);
    // A low-passed signal loses level; make up for it so amplitude stays the rough peak.
    const float makeUp = std::min(1.f / std::sqrt(k), 8.f);
    float y = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        // Moves y by the share k towards a fresh random value: at k = 1 it is that value, at small
        // k it follows slowly and loses its highs.
        y += k * (noise.next() - y);
        const float t = static_cast<float>(i) / kSampleRate;
        s[i] = amplitude * env.level(t, seconds) * std::clamp(y * makeUp, -1.f, 1.f);
    }
    return AudioClip(std::move(name), kSampleRate, 1, std::move(s));
}

AudioClip ClipGenerator::silence(std::string name, float seconds) {
    if (measuring) return AudioClip::outline(std::move(name), frameCount(seconds));
    return AudioClip(std::move(name), kSampleRate, 1, std::vector<float>(frameCount(seconds), 0.f));
}

// Appends raw samples, so the parts must be mono at kSampleRate. The counting branch has to add up
// lengths just as the real one does, or a clip would report a length its samples do not have.
AudioClip ClipGenerator::sequence(std::string name, const std::vector<AudioClip>& parts) {
    if (measuring) {
        std::size_t n = 0;
        for (const AudioClip& p : parts) n += p.frames();
        return AudioClip::outline(std::move(name), n);
    }
    std::vector<float> s;
    for (const AudioClip& p : parts) s.insert(s.end(), p.samples().begin(), p.samples().end());
    return AudioClip(std::move(name), kSampleRate, 1, std::move(s));
}

// As long as the longest layer; shorter ones end in silence. Limiting comes after the whole sum,
// so layers can cancel first: 0.8 + 0.7 - 0.6 gives 0.9, while limiting at each step would give
// 0.4.
AudioClip ClipGenerator::mix(std::string name, const std::vector<AudioClip>& layers) {
    if (measuring) {
        std::size_t n = 0;
        for (const AudioClip& l : layers) n = std::max(n, l.frames());
        return AudioClip::outline(std::move(name), n);
    }
    std::size_t n = 0;
    for (const AudioClip& l : layers) n = std::max(n, l.samples().size());
    std::vector<float> s(n, 0.f);
    for (const AudioClip& l : layers)
        for (std::size_t i = 0; i < l.samples().size(); ++i) s[i] += l.samples()[i];
    for (float& v : s) v = std::clamp(v, -1.f, 1.f);
    return AudioClip(std::move(name), kSampleRate, 1, std::move(s));
}

// Pitch, length and wave are drawn from the hash at different shifts. A remainder of 220 gives 440
// Hz, and one of 10 gives 0.25 s. The 4 must match the number of Wave values.
AudioClip ClipGenerator::fromName(std::string name) {
    const std::uint64_t h = hashName(name);
    const float hz = 220.f + static_cast<float>(h % 661);                       // 220..880 Hz
    const float seconds = 0.15f + 0.01f * static_cast<float>((h >> 16) % 21);  // 0.15..0.35 s
    const Wave wave = static_cast<Wave>((h >> 32) % 4);
    return tone(std::move(name), hz, seconds, wave, 0.4f, Envelope{0.005f, 0.05f, 0.6f, 0.05f});
}

std::uint64_t ClipGenerator::hashName(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    // Read as unsigned so that bytes above 127 give the same hash where char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace nh
