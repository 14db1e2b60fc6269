// Delayed calls by name on game time.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Host : nh::Component {};

TEST(DelayedCalls, FireOnGameTimeAndDropWithTheirComponent) {
    nh::World world;
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    int fired = 0;
    world.delayedCalls().invoke(h, "Fire", 1.f, [&] { ++fired; });
    // With game time stopped, five seconds of frames bring the call no closer, but it must stay
    // pending.
    world.time().setTimeScale(0.f);
    world.runFor(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(world.delayedCalls().isPending(h, "Fire"));
    world.time().setTimeScale(1.f);
    // Slightly more than the delay of 1, so the due time is clearly passed.
    world.runFor(1.05);
    EXPECT_EQ(fired, 1);

    world.delayedCalls().invoke(h, "Fire", 1.f, [&] { ++fired; });
    // Destroying the owner has to cancel its pending call.
    world.destroy(o);
    world.runFor(2.0);
    EXPECT_EQ(fired, 1);
}

}  // namespace
