#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nh::math::AnimationCurve;
using nh::math::CurveKey;
using nh::math::CurvePoint;

AnimationCurve headBob() { return AnimationCurve::smooth({{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}}); }

TEST(AnimationCurve, SmoothCurvePassesThroughItsPoints) {
    const AnimationCurve c = headBob();
    ASSERT_EQ(c.keys().size(), 5u);
    for (const CurveKey& k : c.keys()) EXPECT_FLOAT_EQ(c.evaluate(k.time), k.value) << k.time;
    EXPECT_FLOAT_EQ(c.lastKeyTime(), 2.f);
}

TEST(AnimationCurve, HeadBobCurveIsASmoothWave) {
    const AnimationCurve c = headBob();
    // Peak keys get flat tangents, the crossings the slope to their neighbour (2 per second).
    EXPECT_FLOAT_EQ(c.keys()[1].outTangent, 0.f);
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 2.f);
    EXPECT_FLOAT_EQ(c.keys()[2].inTangent, -2.f);
    // Hermite half way from (0, 0, slope 2) to (0.5, 1, slope 0): 0.5 + 0.125 * 0.5 * 2.
    EXPECT_NEAR(c.evaluate(0.25f), 0.625f, 1e-5f);
    // The second half mirrors the first.
    for (float t = 0.f; t <= 1.f; t += 0.05f) EXPECT_NEAR(c.evaluate(t + 1.f), -c.evaluate(t), 1e-5f) << t;
    // The slope leaving 0 equals the slope arriving at 2, so a wrapping bob has no kink.
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(h) - c.evaluate(0)) / h, (c.evaluate(2) - c.evaluate(2 - h)) / h, 1e-2f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    const AnimationCurve c({{0, 1, 0, 5}, {1, 3, 5, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(-5.f), 1.f);
    EXPECT_FLOAT_EQ(c.evaluate(9.f), 3.f);
    EXPECT_FLOAT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 1.f);
}

TEST(AnimationCurve, TangentsScaleWithTheGapBetweenKeys) {
    // Slope-1 tangents on a line of slope 1 reproduce the line whatever the key spacing.
    const AnimationCurve line({{0, 0, 1, 1}, {4, 4, 1, 1}, {5, 5, 1, 1}});
    for (float t : {0.5f, 1.f, 2.7f, 4.5f}) EXPECT_NEAR(line.evaluate(t), t, 1e-5f) << t;
}

TEST(AnimationCurve, SortsKeysAndDropsBrokenOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AnimationCurve c({{2, 20, 0, 0}, {nan, 5, 0, 0}, {0, 0, 0, 0}, {1, nan, 0, 0}});
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.f);
    EXPECT_FLOAT_EQ(c.evaluate(1.f), 10.f);  // flat tangents: symmetric ease
    EXPECT_FLOAT_EQ(c.lastKeyTime(), 2.f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve c({{0, 1, 0, inf}, {1, 2, 0, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(0.99f), 1.f);
    EXPECT_FLOAT_EQ(c.evaluate(1.f), 2.f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreFlat) {
    const AnimationCurve none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.evaluate(1.f), 0.f);
    EXPECT_EQ(none.lastKeyTime(), 0.f);
    const AnimationCurve one = AnimationCurve::smooth({{3, 7}});
    EXPECT_FLOAT_EQ(one.evaluate(-1.f), 7.f);
    EXPECT_FLOAT_EQ(one.evaluate(10.f), 7.f);
    EXPECT_FLOAT_EQ(one.lastKeyTime(), 3.f);
}

}  // namespace
