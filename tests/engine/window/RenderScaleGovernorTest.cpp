// The render scale follows the frame time: down while frames are slow, back up
// with time to spare, within its bounds, and never flipping on every frame.
#include "engine/window/RenderScaleGovernor.h"

#include <gtest/gtest.h>

namespace {

// Feeds `frames` frames of `ms` milliseconds; returns the scale after them.
float feed(nh::RenderScaleGovernor& g, int frames, double ms) {
    float s = g.scale();
    for (int i = 0; i < frames; ++i) s = g.frame(ms / 1000.0);
    return s;
}

TEST(RenderScaleGovernor, SlowFramesLowerTheScaleAStepAtATimeDownToItsFloor) {
    nh::RenderScaleGovernor g({0.35f, 0.25f});
    // Frames of 25 ms: a decision every 20 frames (half a second).
    EXPECT_FLOAT_EQ(feed(g, 19, 25.0), 0.35f) << "half a second passes before the first change";
    EXPECT_NEAR(feed(g, 1, 25.0), 0.30f, 1e-5f);
    EXPECT_NEAR(feed(g, 19, 25.0), 0.30f, 1e-5f) << "and again before the next";
    EXPECT_NEAR(feed(g, 1, 25.0), 0.25f, 1e-5f);
    EXPECT_NEAR(feed(g, 100, 60.0), 0.25f, 1e-5f) << "never below the floor";
}

TEST(RenderScaleGovernor, FastFramesRaiseItBackButNeverAboveTheScaleAskedFor) {
    nh::RenderScaleGovernor g({0.35f, 0.25f});
    feed(g, 120, 25.0);
    ASSERT_NEAR(g.scale(), 0.25f, 1e-5f);
    EXPECT_NEAR(feed(g, 63, 8.0), 0.30f, 1e-5f);
    EXPECT_NEAR(feed(g, 63, 8.0), 0.35f, 1e-5f);
    EXPECT_NEAR(feed(g, 600, 5.0), 0.35f, 1e-5f);
}

TEST(RenderScaleGovernor, AFrameRateThatJustFitsOrARareStallChangesNothing) {
    nh::RenderScaleGovernor g({0.35f, 0.25f});
    EXPECT_FLOAT_EQ(feed(g, 600, 16.7), 0.35f) << "a frame at the display's 60 Hz is within the budget";
    EXPECT_FLOAT_EQ(feed(g, 1, 2000.0), 0.35f) << "one stall is not a slow frame rate";
    EXPECT_FLOAT_EQ(feed(g, 60, 16.0), 0.35f);
    for (int i = 0; i < 20; ++i) feed(g, 1, 120.0), feed(g, 10, 16.0);  // a stall every 11 frames
    EXPECT_FLOAT_EQ(g.scale(), 0.35f) << "outvoted by the frames around them";
    // At the lower scale, frames of 14 ms would be slow at the higher one: it stays.
    nh::RenderScaleGovernor lowered({0.35f, 0.25f});
    feed(lowered, 20, 25.0);
    ASSERT_NEAR(lowered.scale(), 0.30f, 1e-5f);
    EXPECT_NEAR(feed(lowered, 300, 14.0), 0.30f, 1e-5f);
}

// Frames held at the display's 60 Hz show no spare time: a step up is tried after
// 5 s; when it proves slow the scale goes back and the next try waits twice as long.
TEST(RenderScaleGovernor, UnderARefreshThatHoldsTheFrameRateAStepUpIsTriedNowAndThen) {
    nh::RenderScaleGovernor g({0.35f, 0.25f});
    feed(g, 13, 40.0);
    ASSERT_NEAR(g.scale(), 0.30f, 1e-5f);
    const double refresh = 1000.0 / 60.0;
    auto secondsUntilATry = [&] {
        for (int frame = 1; frame <= 60 * 60; ++frame)
            if (g.frame(refresh / 1000.0) > 0.31f) return frame / 60.0;
        return -1.0;
    };
    EXPECT_NEAR(secondsUntilATry(), 5.0, 0.6);
    EXPECT_NEAR(feed(g, 16, 33.3), 0.30f, 1e-5f) << "missed refreshes right after the try: back down";
    EXPECT_NEAR(secondsUntilATry(), 10.0, 0.6) << "the next try waits twice as long";
    EXPECT_NEAR(feed(g, 600, refresh), 0.35f, 1e-5f) << "a try that fits is kept";
}

}  // namespace
