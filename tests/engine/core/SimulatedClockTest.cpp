// The simulated clock: frame n ends at n × (1/fps), computed rather than summed.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At 60 fps an hour is 216000 frames, enough for rounding errors to show if frame lengths were
// added up. The exact comparison with count × (1/fps) holds because the clock uses that same
// product.
TEST(SimulatedClock, AnHourOfFramesKeepsGameTimeOnRealTimeAtEveryRate) {
    for (int fps : {50, 60, 64}) {
        SCOPED_TRACE(fps);
        nh::World world;
        world.setSimulatedFrameRate(fps);
        world.runFor(3600.0);
        const auto& t = world.time();
        EXPECT_EQ(t.frameCount(), 3600 * fps);
        EXPECT_EQ(t.unscaledTime(), static_cast<double>(t.frameCount()) * (1.0 / fps));
        EXPECT_EQ(t.time(), t.unscaledTime()) << "game time drifts from real time";
        EXPECT_NEAR(t.time(), 3600.0, 1e-9);
    }
}

// k / fps is often not exact in binary, so a duration can land a hair past a frame's end; that
// must not cost an extra frame. The last case is 0.46 × 50 = 23.
TEST(SimulatedClock, AWaitOfKFramesLengthRunsKFrames) {
    // At 50 fps a wait of 0.46 s once ran 24 frames, because frames of a float 1/fps were summed.
    for (int fps : {24, 30, 50, 60, 64, 144}) {
        for (int k = 1; k <= 2 * fps; ++k) {
            nh::World world;
            world.setSimulatedFrameRate(fps);
            world.runFor(static_cast<double>(k) / fps);
            ASSERT_EQ(world.time().frameCount(), k) << k << " frames at " << fps << " fps";
        }
    }
    nh::World world;
    world.setSimulatedFrameRate(50);
    world.runFor(0.46);
    EXPECT_EQ(world.time().frameCount(), 23);
}

// 60 frames at the default 60 fps are one real second, which is 0.5 s of game time at half scale.
TEST(SimulatedClock, GameTimeCountsScaledFramesAndStandsStillAtScaleZero) {
    nh::World world;
    world.time().setTimeScale(0.5f);
    world.runFrames(60);
    EXPECT_EQ(world.time().time(), 0.5);
    EXPECT_EQ(world.time().unscaledTime(), 1.0);
    world.time().setTimeScale(0.f);
    world.runFrames(60);
    EXPECT_EQ(world.time().time(), 0.5);
    EXPECT_EQ(world.time().unscaledTime(), 2.0);
}

// The expected sums are 0.25 + 30/60 = 0.75 s, then 50/50 more for 1.75 s, over 1 + 30 + 50 = 81
// frames.
TEST(SimulatedClock, GoesOnFromWhereRealFramesAndAnotherRateLeftIt) {
    nh::World world;
    world.step(0.25f);
    world.runFrames(30);
    EXPECT_EQ(world.time().unscaledTime(), 0.25 + 30 * (1.0 / 60));
    world.setSimulatedFrameRate(50);
    world.runFrames(50);
    EXPECT_NEAR(world.time().unscaledTime(), 1.75, 1e-12);
    EXPECT_EQ(world.time().frameCount(), 81);
}

}  // namespace
