/*
 * Checks that a seed fixes the whole sequence of draws and that each kind of range keeps to its
 * bounds. Whole-number ranges leave out their maximum, while float ranges and value() may reach
 * both ends. The draws share one generator state, so their order matters and setSeed() rewinds it.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using nh::math::Random;

std::vector<int> draws(Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(0, 1000));
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const std::vector<int> first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    a.setSeed(42);
    EXPECT_EQ(first, draws(a, 50));
    EXPECT_EQ(a.seed(), 42u);
    EXPECT_EQ(Random().seed(), 0u);
}

TEST(Random, SequenceIsTheSameOnEveryPlatform) {
    // Recorded runs depend on these numbers; the draws use no library distribution
    // whose output could change with the standard library. The first output of the
    // 32-bit Mersenne Twister seeded with 0 is 2357136044.
    Random r;
    // Dividing by 2^32 - 1 rather than 2^32 is what lets value() reach exactly 1.
    EXPECT_FLOAT_EQ(r.value(), static_cast<float>(2357136044.0 / 4294967295.0));
    r.setSeed(0);
    EXPECT_EQ(r.range(0, 2), 0);  // 2357136044 is even
}

TEST(Random, WholeNumberRangeExcludesItsMaximum) {
    Random r(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 30000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // With 30000 draws over three values each is expected 10000 times. The standard deviation is
    // about 82, so a margin of 500 only trips on a real bias.
    for (int count : seen) EXPECT_NEAR(count, 10000, 500);

    for (int i = 0; i < 20000; ++i) {
        // The maximum is excluded here too, so the largest possible code is 9998.
        const int code = r.range(1000, 9999);
        ASSERT_GE(code, 1000);
        ASSERT_LE(code, 9998);
    }
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(1, 2), 1);
}

TEST(Random, EmptyOrReversedWholeRangeGivesItsMinimum) {
    Random r;
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(-3, -3), -3);
}

TEST(Random, WholeRangeSpanningAllIntegersDoesNotOverflow) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 4294967295, which does not fit a signed 32-bit int, so the width must be
        // worked out in a wider or unsigned type.
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random r(11);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(-0.05f, 0.05f);
        ASSERT_GE(v, -0.05f);
        ASSERT_LE(v, 0.05f);
        const float w = r.range(3.f, 1.f);  // either order
        ASSERT_GE(w, 1.f);
        ASSERT_LE(w, 3.f);
        const float u = r.value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
        sum += u;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(r.range(0.75f, 0.75f), 0.75f);  // no spread gives exactly the value
}

}  // namespace
