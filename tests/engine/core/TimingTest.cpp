// Routines, delayed calls, jobs, tweens and interval streams on the simulated clock.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reactive/IntervalStream.h"
#include "engine/routines/JobManager.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Does nothing itself; it is there to own routines, delayed calls or a guard.
struct Host : nh::Component {};

// Endless on purpose: n tells how many times the routine was resumed, so a count that stops
// growing means the routine has ended. The reference lives on in the coroutine, so the counter
// must outlast its last step.
nh::Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_yield nh::Wait::frame();
    }
}

// Stamps real time even after a game-time wait, which lets a test see how long a stopped game
// clock held the wait up.
nh::Routine stampAfter(nh::Wait w, double& at, nh::World& world) {
    co_yield w;
    at = world.time().unscaledTime();
}

// Expected count: 1 from the start call, 3 more from the frames, 1 while merely disabled.
// Deactivating the object ends the routine for good, so activating it again leaves n at 5.
TEST(Routines, BoundRoutineStepsAtOnceAndStopsWhenObjectDeactivated) {
    nh::World world;
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    int n = 0;
    nh::startRoutine(h, countFrames(n));
    EXPECT_EQ(n, 1);  // first step inside the call
    world.runFrames(3);
    EXPECT_EQ(n, 4);
    h.setEnabled(false);  // disabling alone does not stop it
    world.runFrames(1);
    EXPECT_EQ(n, 5);
    o.setActive(false);
    world.runFrames(2);
    o.setActive(true);
    world.runFrames(2);
    EXPECT_EQ(n, 5);
}

// Unlike a bound routine it takes no step inside the call, so n is 0 until the first frame.
// Destroying the object has no effect, as nothing ties the routine to it.
TEST(Routines, SharedRoutineStartsAtNextPassAndOutlivesItsStarter) {
    nh::World world;
    auto& o = world.createObject("O");
    int n = 0;
    nh::startShared(countFrames(n));
    EXPECT_EQ(n, 0);
    world.runFrames(1);
    EXPECT_EQ(n, 1);
    world.destroy(o);
    world.runFrames(2);
    EXPECT_EQ(n, 3);
}

// Waits three frames, then starts the next link of the chain on the shared runner.
nh::Routine chainLink(std::vector<int>& startFrames, nh::World& world, int links) {
    startFrames.push_back(world.time().frameCount());
    for (int i = 0; i < 3; ++i) co_yield nh::Wait::frame();
    if (links > 1) nh::startShared(chainLink(startFrames, world, links - 1));
}

// Each link starts in the same pass in which its forerunner ends: begun in frame 1, it waits
// through 2, 3 and 4 and starts the next in frame 4. Were the new one left to the next pass, the
// starts would be 1, 5, 9 and 13.
TEST(Routines, ASharedRoutineStartedByARunningOneStepsInTheSamePassSoAChainLosesNoFrame) {
    nh::World world;
    std::vector<int> starts;
    nh::startShared(chainLink(starts, world, 4));
    world.runFrames(12);
    EXPECT_EQ(starts, (std::vector<int>{1, 4, 7, 10}));
}

// A guard ties the routine to the life of the component, not to its being active: 2 steps while
// inactive, a third in the frame that frees the guard, then none.
TEST(Routines, GuardEndsSharedRoutineOnceGuardIsFreed) {
    nh::World world;
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    int n = 0;
    nh::startShared(countFrames(n), &h);
    o.setActive(false);  // inactive: still runs
    world.runFrames(2);
    EXPECT_EQ(n, 2);
    world.destroy(o);
    world.runFrames(3);
    EXPECT_EQ(n, 3);  // one more step in the frame of the destroy, none once it is freed
}

TEST(Routines, GameWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    nh::World world;
    double gameAt = -1, realAt = -1;
    nh::startShared(stampAfter(nh::Wait::gameSeconds(1.f), gameAt, world));
    nh::startShared(stampAfter(nh::Wait::realSeconds(1.f), realAt, world));
    // Two real seconds at scale zero end the real wait and leave gameAt at -1. The game wait still
    // needs its full second afterwards, so it ends near real time 3; the 1.1 s leave some slack.
    world.time().setTimeScale(0.f);
    world.runFor(2.0);
    EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_LT(gameAt, 0);
    world.time().setTimeScale(1.f);
    world.runFor(1.1);
    EXPECT_GT(gameAt, 2.9);
}

TEST(Routines, ExceptionEndsOnlyThatRoutine) {
    nh::World world;
    nh::LogCapture log;
    auto thrower = []() -> nh::Routine {
        // Waiting a frame first makes the throw happen on a resume by the scheduler, in the second
        // frame, while the other routine is running beside it.
        co_yield nh::Wait::frame();
        throw std::runtime_error("boom");
    };
    int n = 0;
    nh::startShared(thrower());
    nh::startShared(countFrames(n));
    world.runFrames(3);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(log.containsSubstring("boom"));
}

TEST(DelayedCalls, FireOnGameTimeAndDropWithTheirComponent) {
    nh::World world;
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    int fired = 0;
    world.delayedCalls().invoke(h, "Fire", 1.f, [&] { ++fired; });
    world.time().setTimeScale(0.f);
    world.runFor(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(world.delayedCalls().isPending(h, "Fire"));
    world.time().setTimeScale(1.f);
    world.runFor(1.05);
    EXPECT_EQ(fired, 1);

    // A second call under the same name, still pending when its object is destroyed; the count
    // must stay at 1 although its time passes.
    world.delayedCalls().invoke(h, "Fire", 1.f, [&] { ++fired; });
    world.destroy(o);
    world.runFor(2.0);
    EXPECT_EQ(fired, 1);
}

TEST(Jobs, PausedJobLetsItsWaitRunDownAndStepsAfterResume) {
    nh::World world;
    auto& host = world.createObject("Host");
    nh::LogCapture log;
    std::vector<double> at;
    auto periodic = [&]() -> nh::Routine {
        for (;;) {
            co_yield nh::Wait::realSeconds(10.f);
            at.push_back(world.time().unscaledTime());
        }
    };
    // The order used here is make, set the callbacks, start on a host, then add to the manager,
    // through which pauseAll and resumeAll reach the job.
    auto job = nh::JobManager::make(periodic());
    job->onPaused([] { nh::log::info("Job Paused"); });
    job->onResumed([] { nh::log::info("Job Resumed"); });
    job->start(host);
    auto& jobs = world.system<nh::JobManager>();
    jobs.add(job);
    world.runFor(5.0);
    // The wait began at 0 and runs out at 10 while the job is paused, so the step is overdue and
    // happens in the first frame after the resume, at about 35. The next period counts from that
    // step, giving 45 and not 40.
    jobs.pauseAll();  // 5 s of the period left
    world.runFor(30.0);
    EXPECT_TRUE(at.empty());
    jobs.resumeAll();
    world.runFrames(1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 35.0, 0.05);
    world.runFor(10.0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 45.0, 0.05);
    EXPECT_EQ(log.count("Job Paused"), 1);
    EXPECT_EQ(log.count("Job Resumed"), 1);
}

TEST(Tweens, RunOnGameTimeCompleteOnceAndCanBeKilled) {
    nh::World world;
    auto& o = world.createObject("O");
    float alpha = 1.f;
    int completed = 0;
    auto& tweens = world.system<nh::TweenSystem>();
    // Goes from 1 to 0 in one game second, so alpha is near 0.5 halfway and stays there while the
    // scale is zero. The last run overshoots the end by half a second, to show that the value
    // stops at exactly 0 and the callback fires once.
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

    auto t = tweens.to(&o, [&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 1.f);
    t.onComplete([&] { ++completed; });
    world.runFor(0.3);
    // Killed at 0.3 s on the way from 0 to 1: alpha stays below 0.5, with no jump to the end
    // value, and the completion callback does not run.
    t.kill();
    world.runFor(1.0);
    EXPECT_LT(alpha, 0.5f);
    EXPECT_EQ(completed, 1);
}

// 3.5 s give ticks near 1, 2 and 3 and none at 0. The first may be late by up to one frame, since
// ticks are seen at frame ends.
TEST(IntervalStreams, TickOncePerGameSecondStartingOneSecondLater) {
    nh::World world;
    auto& o = world.createObject("O");
    std::vector<double> ticks;
    auto sub = world.system<nh::IntervalStreams>().everySecond(&o, [&](std::int64_t) { ticks.push_back(world.time().time()); });
    world.runFor(3.5);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0], 1.0, 1.0 / 60 + 1e-6);
    // After disposing, two more seconds pass without a tick, although the object is still alive.
    sub.dispose();
    world.runFor(2.0);
    EXPECT_EQ(ticks.size(), 3u);
}

}  // namespace
