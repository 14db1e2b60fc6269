/*
 * Checks the AudioClip container and the ClipGenerator that fills it, from single waves and
 * envelopes up to named recipes. Sound is judged by what can be measured: length, peak, number of
 * sign changes, equal samples for equal input. The later tests cover when samples are made: on
 * first read, or ahead of it on the generator's own thread after setMakeAhead(true). Promises hold
 * a recipe at a known point there, so a half-made clip can be looked at.
 */
#include "engine/audio/ClipGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

namespace nh {
namespace {

// Largest absolute sample; 0 for an empty clip.
float peak(const AudioClip& c) {
    float p = 0.f;
    for (float s : c.samples()) p = std::max(p, std::abs(s));
    return p;
}

// Measures pitch: a plain wave changes sign twice per cycle. Zero counts as positive, so a wave
// touching 0 from above adds nothing. Neighbouring samples are compared directly, so the clip has
// to be mono.
int signChanges(const AudioClip& c) {
    int n = 0;
    for (std::size_t i = 1; i < c.samples().size(); ++i)
        if ((c.samples()[i - 1] < 0.f) != (c.samples()[i] < 0.f)) ++n;
    return n;
}

TEST(AudioClip, ReportsItsLengthFromFramesAndRate) {
    // 300 samples over 2 channels are 150 frames, and 150 frames at 100 a second last 1.5 s.
    AudioClip stereo("s", 100, 2, std::vector<float>(300, 0.f));  // 150 frames
    EXPECT_EQ(stereo.frames(), 150u);
    EXPECT_DOUBLE_EQ(stereo.length(), 1.5);
}

TEST(AudioClip, DropsAPartialFrameAndCleansBadSamples) {
    // Five samples are two stereo frames and a half; the odd 0.1 is dropped. Of the rest, NaN
    // becomes 0, and 3 and -4 are clamped to the range from -1 to 1.
    AudioClip c("c", 10, 2, {0.5f, NAN, 3.f, -4.f, 0.1f});
    ASSERT_EQ(c.samples().size(), 4u);
    EXPECT_EQ(c.samples()[1], 0.f);
    EXPECT_EQ(c.samples()[2], 1.f);
    EXPECT_EQ(c.samples()[3], -1.f);
}

TEST(ClipGenerator, ToneHasTheAskedLengthPitchAndPeak) {
    // The envelope has no attack, decay or release and sustains at 1, so it takes nothing off the
    // asked peak of 0.5.
    const AudioClip c = ClipGenerator::tone("a", 440.f, 1.f, Wave::Sine, 0.5f, Envelope{0.f, 0.f, 1.f, 0.f});
    EXPECT_EQ(c.sampleRate(), ClipGenerator::kSampleRate);
    EXPECT_NEAR(c.length(), 1.0, 1e-4);
    EXPECT_NEAR(signChanges(c), 880, 2);  // two per cycle
    EXPECT_NEAR(peak(c), 0.5f, 1e-3f);
}

TEST(ClipGenerator, SweepRisesInPitch) {
    const AudioClip c = ClipGenerator::sweep("s", 100.f, 1000.f, 1.f, Wave::Sine, 0.5f, Envelope{0.f, 0.f, 1.f, 0.f});
    const auto half = c.samples().size() / 2;
    AudioClip first("f", c.sampleRate(), 1, {c.samples().begin(), c.samples().begin() + half});
    AudioClip second("s", c.sampleRate(), 1, {c.samples().begin() + half, c.samples().end()});
    // Even a linear sweep averages 325 Hz in the first half and 775 Hz in the second, a ratio of
    // about 2.4, so the factor of 2 leaves some room.
    EXPECT_GT(signChanges(second), 2 * signChanges(first));
}

TEST(ClipGenerator, EnvelopeShapesAttackDecaySustainAndRelease) {
    // In order: attack, decay, sustain level, release. In a 1 s sound, 0.15 is half-way down the
    // decay from 1 to 0.5, hence 0.75, and 0.9 is half-way through the release that starts at 0.8,
    // hence 0.25. Past the end the level stays 0.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case { float t; float level; } cases[] = {
        {0.f, 0.f}, {0.05f, 0.5f}, {0.1f, 1.f}, {0.15f, 0.75f}, {0.5f, 0.5f}, {0.9f, 0.25f}, {1.f, 0.f}, {1.2f, 0.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(e.level(c.t, 1.f), c.level, 1e-4f) << "t=" << c.t;
    // Stages that do not fit are shortened in proportion: still silent at both ends.
    const Envelope slow{1.f, 0.f, 1.f, 1.f};
    // Attack and release ask for 2 s in a sound of 0.5 s, so both shrink to a quarter: up until
    // 0.25 s, then down.
    EXPECT_NEAR(slow.level(0.f, 0.5f), 0.f, 1e-6f);
    EXPECT_NEAR(slow.level(0.25f, 0.5f), 1.f, 1e-4f);
    EXPECT_NEAR(slow.level(0.5f, 0.5f), 0.f, 1e-6f);
}

TEST(ClipGenerator, NoiseBurstIsFixedBySeed) {
    const AudioClip a = ClipGenerator::noiseBurst("n", 0.1f, 7);
    const AudioClip b = ClipGenerator::noiseBurst("n", 0.1f, 7);
    const AudioClip c = ClipGenerator::noiseBurst("n", 0.1f, 8);
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_NE(a.samples(), c.samples());
    EXPECT_GT(peak(a), 0.1f);
}

TEST(ClipGenerator, SequenceAndMixCombineLengths) {
    const AudioClip a = ClipGenerator::tone("a", 300.f, 0.2f);
    const AudioClip b = ClipGenerator::tone("b", 500.f, 0.3f);
    // A sequence adds the lengths, 0.2 + 0.3; a mix lasts as long as its longest part, 0.3. Four
    // tones on top of each other must still not pass full scale.
    EXPECT_NEAR(ClipGenerator::sequence("s", {a, b}).length(), 0.5, 1e-4);
    const AudioClip m = ClipGenerator::mix("m", {a, b, b, b});
    EXPECT_NEAR(m.length(), 0.3, 1e-4);
    EXPECT_LE(peak(m), 1.f);
}

// An unknown name is no error: its sound follows from the name, so another generator makes the
// same samples and another name gives different ones. A misspelt clip name thus yields a sound and
// not null.
TEST(ClipGenerator, EveryNameYieldsTheSameClipEachTime) {
    ClipGenerator gen;
    ClipRef a = gen.clip("clip://no_such_recipe");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->empty());
    EXPECT_EQ(a->name(), "no_such_recipe");
    EXPECT_EQ(gen.clip("no_such_recipe"), a) << "with or without the scheme, one cached clip";
    ClipGenerator other;
    EXPECT_EQ(other.clip("clip://no_such_recipe")->samples(), a->samples()) << "deterministic across generators";
    EXPECT_NE(other.clip("clip://another_name")->samples(), a->samples());
    EXPECT_TRUE(gen.clip("")) << "even the empty name gets a clip";
}

TEST(ClipGenerator, BuiltInRecipesAreAudibleAndDistinct) {
    ClipGenerator gen;
    const auto names = gen.recipeNames();
    ASSERT_GE(names.size(), 20u);
    for (const std::string& n : names) {
        ClipRef c = gen.clip(std::string(ClipGenerator::kScheme) + n);
        EXPECT_TRUE(gen.hasRecipe(n));
        EXPECT_GT(c->length(), 0.04) << n;
        EXPECT_LT(c->length(), 20.0) << n;
        EXPECT_GT(peak(*c), 0.05f) << n;
        EXPECT_LE(peak(*c), 1.f) << n;
    }
    EXPECT_NE(gen.clip("footstep_1")->samples(), gen.clip("footstep_2")->samples());
    EXPECT_NEAR(gen.clip("heartbeat")->length(), 1.0, 0.01) << "the hiding loop repeats once a second";
    for (const char* loop : {"crying", "music_level", "music_menu"}) {
        // The ClipRef is a temporary here; the generator's cache keeps the clip alive while its
        // samples are looked at.
        const auto& s = gen.clip(loop)->samples();
        ASSERT_FALSE(s.empty()) << loop;
        // The end of the clip meets its start when it loops, so both have to be near 0.
        EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 1e-3f) << loop << " loops without a click";
    }
}

TEST(ClipGenerator, AddedRecipeReplacesACachedClip) {
    ClipGenerator gen;
    ClipRef before = gen.clip("beep");
    // Replaces the recipe and drops the cached clip of that name. A ClipRef taken earlier keeps
    // the old clip.
    gen.addRecipe("beep", [](const std::string& n) { return ClipGenerator::tone(n, 200.f, 2.f); });
    ClipRef after = gen.clip("clip://beep");
    EXPECT_NE(before, after);
    EXPECT_NEAR(after->length(), 2.0, 1e-4);
}

TEST(ClipGenerator, AClipKnowsItsLengthAtOnceAndIsMadeOnlyWhenItsSamplesAreRead) {
    ClipGenerator gen;
    auto names = gen.recipeNames();
    names.push_back("no_such_recipe");
    for (const std::string& n : names) {
        ClipRef c = gen.clip(n);
        // frames() and length() have to be read before samples(), as that call makes the clip and
        // ready() is true from then on.
        const std::size_t frames = c->frames();
        const double length = c->length();
        EXPECT_EQ(c->sampleRate(), ClipGenerator::kSampleRate) << n;
        EXPECT_FALSE(c->ready()) << n << ": its length is known without its samples";
        EXPECT_EQ(c->samples().size(), frames) << n << ": the length told ahead is the made one";
        EXPECT_TRUE(c->ready()) << n;
        EXPECT_DOUBLE_EQ(c->length(), length) << n;
    }
    EXPECT_EQ(gen.clip("beep")->samples(), ClipGenerator::tone("beep", 1000.f, 0.08f).samples());

    // An added recipe is made for its length, on the thread that first asks.
    std::thread::id maker;
    // Nothing but the recipe itself can tell an added clip's length, so length() runs it, here on
    // the test's own thread since making ahead is off.
    gen.addRecipe("own", [&](const std::string& n) {
        maker = std::this_thread::get_id();
        return ClipGenerator::tone(n, 440.f, 0.5f);
    });
    ClipRef own = gen.clip("own");
    EXPECT_FALSE(own->ready());
    EXPECT_NEAR(own->length(), 0.5, 1e-4);
    EXPECT_EQ(maker, std::this_thread::get_id());

    // The exception stays inside the clip: asking empty() runs the recipe, and the failure counts
    // as made, with no samples.
    gen.addRecipe("broken", [](const std::string&) -> AudioClip { throw std::runtime_error("no such sound"); });
    ClipRef broken = gen.clip("broken");
    EXPECT_TRUE(broken->empty()) << "a recipe that fails gives silence";
    EXPECT_TRUE(broken->ready());
    // Dereferenced, so the clip itself is copied and not the pointer to it.
    const AudioClip copy = *gen.clip("footstep");
    EXPECT_GT(copy.frames(), 0u) << "a copy takes the samples";
    EXPECT_EQ(copy.samples().size(), copy.frames());
}

TEST(ClipGenerator, MadeAheadClipsAreMadeOnItsOwnThreadAndAReadWaitsForTheOneBeingMade) {
    ClipGenerator gen;
    // started tells the test that the recipe is running, release lets the recipe go on. Between
    // the two the clip is known to be unfinished.
    std::promise<void> release, started;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id maker;
    gen.addRecipe("slow", [&, released](const std::string& n) {
        // Written before started is set and read after the test has waited for it, so the two
        // threads do not race on maker.
        maker = std::this_thread::get_id();
        // A promise can be set once, so a second run of the recipe would throw here.
        started.set_value();
        released.wait();
        return ClipGenerator::tone(n, 440.f, 0.5f);
    });
    ClipRef early = gen.clip("door_open");
    EXPECT_FALSE(gen.makesAhead());
    gen.setMakeAhead(true);
    ClipRef slow = gen.clip("clip://slow");
    EXPECT_EQ(slow->name(), "slow") << "the name is there before the samples";
    started.get_future().wait();
    EXPECT_FALSE(slow->ready());
    // Has to come before length(): the recipe waits for this and length() waits for the recipe, so
    // the other order would hang.
    release.set_value();
    EXPECT_NEAR(slow->length(), 0.5, 1e-4) << "a read waits for the samples being made";
    EXPECT_TRUE(slow->ready());
    EXPECT_NE(maker, std::this_thread::get_id());
    EXPECT_EQ(slow->samples(), ClipGenerator::tone("slow", 440.f, 0.5f).samples());
    EXPECT_EQ(gen.clip("slow"), slow) << "made once";
    ClipRef later = gen.clip("game_over");
    // Returns when the queue is worked off, so ready() can be checked without a read that would
    // make the clip itself.
    gen.finish();
    EXPECT_TRUE(early->ready()) << "a clip asked for before is queued when making ahead begins";
    EXPECT_TRUE(later->ready());
}

TEST(ClipGenerator, GoingAwayFinishesTheClipBeingMadeAndLeavesTheRestToTheirFirstRead) {
    // Declared outside the block, so the clips and the thread outlive the generator.
    ClipRef slow, later;
    std::thread releaser;
    {
        ClipGenerator gen;
        gen.setMakeAhead(true);
        std::promise<void> release, started;
        gen.addRecipe("slow", [f = release.get_future().share(), &started](const std::string& n) {
            started.set_value();
            f.wait();
            return ClipGenerator::tone(n, 440.f, 0.5f);
        });
        slow = gen.clip("slow");
        later = gen.clip("beep");
        started.get_future().wait();
        // Released well after the generator has begun to go (it drops its queue first).
        releaser = std::thread([r = std::move(release)]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            r.set_value();
        });
    }
    releaser.join();
    EXPECT_TRUE(slow->ready());
    EXPECT_NEAR(slow->length(), 0.5, 1e-4);
    // Still queued when the generator went, and dropped. The clip carries what it needs to make
    // itself, so the read below works without the generator.
    EXPECT_FALSE(later->ready());
    EXPECT_EQ(later->samples(), ClipGenerator::tone("beep", 1000.f, 0.08f).samples());
}

}  // namespace
}  // namespace nh
