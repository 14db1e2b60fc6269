// Interval streams on game time.
#include "engine/core/World.h"
#include "engine/reactive/IntervalStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Running 3.5 s leaves room for ticks near 1, 2 and 3 s, and the spare half second adds none.
TEST(IntervalStreams, TickOncePerGameSecondStartingOneSecondLater) {
    nh::World world;
    auto& o = world.createObject("O");
    std::vector<double> ticks;
    auto sub = world.system<nh::IntervalStreams>().everySecond(&o, [&](std::int64_t) { ticks.push_back(world.time().time()); });
    world.runFor(3.5);
    ASSERT_EQ(ticks.size(), 3u);
    // A tick lands on a frame, so it may come up to 1/60 s late.
    EXPECT_NEAR(ticks[0], 1.0, 1.0 / 60 + 1e-6);
    sub.dispose();
    world.runFor(2.0);
    EXPECT_EQ(ticks.size(), 3u);
}

}  // namespace
