// The frame tick as its users start it: first call one frame after the start,
// calls skipped while disabled, the end for good on deactivation or destruction.
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/Ulti.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Ticker : public nh::Component {
public:
    int calls = 0;
    std::int64_t startFrame = -1;
    std::int64_t firstCallFrame = -1;
    void onStart() override {
        startFrame = world().time().frameCount();
        game::Ulti::StartTick(*this, [this] { MyUpdate(); });
    }

private:
    void MyUpdate() {
        if (calls++ == 0) firstCallFrame = world().time().frameCount();
    }
};

TEST(FrameTick, FirstCallComesTheFrameAfterStart) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    world.stepFrame();
    EXPECT_EQ(t.calls, 0);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 3);
    EXPECT_EQ(t.firstCallFrame, t.startFrame + 1);
}

TEST(FrameTick, DisabledComponentMissesCallsButKeepsItsTick) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    world.runFrames(2);
    t.setEnabled(false);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 1);
    t.setEnabled(true);
    world.runFrames(2);
    EXPECT_EQ(t.calls, 3);
}

TEST(FrameTick, EndsForGoodWhenItsObjectIsDeactivated) {
    nh::World world;
    auto& o = world.createObject("A");
    auto& t = o.addComponent<Ticker>();
    world.runFrames(2);
    o.setActive(false);
    world.stepFrame();
    o.setActive(true);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 1);
}

TEST(FrameTick, EndsWhenItsObjectIsDestroyed) {
    nh::World world;
    auto& o = world.createObject("A");
    o.addComponent<Ticker>();
    world.runFrames(2);
    auto& scheduler = world.system<nh::RoutineScheduler>();
    const std::size_t running = scheduler.count();
    world.destroy(o);
    world.runFrames(2);
    EXPECT_EQ(scheduler.count(), running - 1);
}

TEST(FrameTick, TwoComponentsOnOneObjectEachTickOncePerFrame) {
    nh::World world;
    auto& o = world.createObject("A");
    auto& a = o.addComponent<Ticker>();
    auto& b = o.addComponent<Ticker>();
    world.runFrames(4);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
}

TEST(FrameTick, CannotBeReset) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    auto routine = game::Ulti::_EmulateUpdate([] {}, t);
    EXPECT_EQ(routine->step, 0);
    EXPECT_TRUE(routine->moveNext());
    EXPECT_EQ(routine->step, 1);
    EXPECT_THROW(routine->reset(), std::logic_error);
}

}  // namespace
