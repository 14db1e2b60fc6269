// Tweens on game time.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Tweens, RunOnGameTimeCompleteOnceAndCanBeKilled) {
    nh::World world;
    auto& o = world.createObject("O");
    float alpha = 1.f;
    int completed = 0;
    auto& tweens = world.system<nh::TweenSystem>();
    // The tween starts from what the getter returns, so alpha goes from 1 to 0 in one second and
    // stands near 0.5 after half of it.
    tweens.to(&o, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 1.f).onComplete([&] { ++completed; });
    world.runFor(0.5);
    EXPECT_NEAR(alpha, 0.5f, 0.05f);
    world.time().setTimeScale(0.f);
    world.runFor(1.0);
    EXPECT_NEAR(alpha, 0.5f, 0.05f);
    world.time().setTimeScale(1.f);
    world.runFor(1.0);
    EXPECT_FLOAT_EQ(alpha, 0.f);
    EXPECT_EQ(completed, 1);

    // This one climbs from 0 to 1 and is killed near 0.3; had it run on, alpha would be 1 and the
    // count 2.
    auto t = tweens.to(&o, [&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 1.f);
    t.onComplete([&] { ++completed; });
    world.runFor(0.3);
    t.kill();
    world.runFor(1.0);
    EXPECT_LT(alpha, 0.5f);
    EXPECT_EQ(completed, 1);
}

}  // namespace
