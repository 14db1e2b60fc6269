/*
 * Checks generated pictures by measuring their RGBA bytes rather than comparing them with stored
 * images. One helper gives the share of pixels with any alpha, the other the mean byte difference
 * of two pictures; the tests hold these against loose thresholds, so a drawing may change in
 * detail but not turn out empty or like another. The last test compares the returned pointers
 * themselves, to tell a reused picture from a new one and to see bad requests give null.
 */
#include "engine/ui/SpriteGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nh {
namespace {

// Share of pixels that are not fully transparent.
double coverage(const SpritePixels& p) {
    // Four bytes make a pixel with alpha last, so the loop starts at 3 and steps by 4. The picture
    // must not be empty, or the share is 0 / 0.
    std::size_t n = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 0;
    return static_cast<double>(n) / static_cast<double>(p.rgba.size() / 4);
}

// Mean absolute channel difference of two pictures of one size, 0..255.
double difference(const SpritePixels& a, const SpritePixels& b) {
    // The loop runs to the size of a, so b must be at least as large. Alpha counts like a colour:
    // pixels that differ by 40 in one channel of four give a mean of 10.
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / static_cast<double>(a.rgba.size());
}

TEST(SpriteGenerator, EveryPictureHasItsSizeAndSomethingDrawn) {
    SpriteGenerator gen;
    for (const std::string& name : SpriteGenerator::names()) {
        for (auto [w, h] : {std::pair{128, 128}, std::pair{96, 40}}) {
            auto p = gen.pixels(name, w, h);
            ASSERT_TRUE(p) << name;
            EXPECT_EQ(p->width, w) << name;
            EXPECT_EQ(p->height, h) << name;
            ASSERT_EQ(p->rgba.size(), std::size_t(w) * h * 4) << name;
            const double c = coverage(*p);
            EXPECT_GT(c, 0.03) << name << " is (almost) empty";
            // These names are let off the upper bound because they may cover their whole
            // rectangle; rfind with position 0 tests for a prefix.
            const bool fillsItsRect = name == "note_paper" || name == "button_frame" || name.rfind("painting_", 0) == 0;
            if (!fillsItsRect) {
                EXPECT_LT(c, 0.999) << name << " has no shape";
            }
        }
    }
}

TEST(SpriteGenerator, PicturesOfDifferentThingsDiffer) {
    SpriteGenerator gen;
    const auto& names = SpriteGenerator::names();
    // Starting j after i takes each pair once and never sets a picture against itself.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            auto a = gen.pixels(names[i], 128, 128), b = gen.pixels(names[j], 128, 128);
            EXPECT_GT(difference(*a, *b), 4.0) << names[i] << " looks like " << names[j];
        }
}

TEST(SpriteGenerator, TheTwoKeysDifferInShapeNotOnlyInColour) {
    // Compare the alpha masks alone: the icons are tinted per item, the shapes must differ.
    SpriteGenerator gen;
    auto a = gen.pixels("icon_bedroom_key", 128, 128), b = gen.pixels("icon_front_key", 128, 128);
    std::size_t differing = 0;
    // Each alpha is cut to solid or clear at 127, and a pixel counts when the two keys disagree.
    // Colour is never read.
    for (std::size_t i = 3; i < a->rgba.size(); i += 4) differing += (a->rgba[i] > 127) != (b->rgba[i] > 127);
    // The bound is 16384 / 50 = 327 pixels, about 2% of the picture.
    EXPECT_GT(differing, 128u * 128u / 50u);
}

TEST(SpriteGenerator, DrawsEachNameAndSizeOnceAndKnowsNoOtherNames) {
    SpriteGenerator gen;
    auto a = gen.pixels("blood_1", 64, 64);
    // Compares pointers, not pixels: the second request must hand back the very same picture.
    EXPECT_EQ(a, gen.pixels("blood_1", 64, 64));
    EXPECT_NE(a, gen.pixels("blood_1", 32, 32));
    EXPECT_EQ(gen.pixels("no_such_picture", 64, 64), nullptr);
    EXPECT_EQ(gen.pixels("blood_1", 0, 64), nullptr);
    EXPECT_EQ(gen.pixels("blood_1", 64, -3), nullptr);
}

}  // namespace
}  // namespace nh
