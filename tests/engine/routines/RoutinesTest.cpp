// Routines and jobs on the simulated clock.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/JobManager.h"
#include "engine/routines/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives startRoutine and the guard argument a component to hold on to; the tests then act on its
// object.
struct Host : nh::Component {};

// The coroutine keeps n by reference, so n must outlive the last step. The loop has no end of its
// own and counts before it yields, so n equals the steps taken.
nh::Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_yield nh::Wait::frame();
    }
}

// Stamps unscaled time even after a wait in game time, so both kinds of wait can be compared on
// one clock. Until the wait is over `at` keeps the caller's value, so a negative one means not
// resumed yet.
nh::Routine stampAfter(nh::Wait w, double& at, nh::World& world) {
    co_yield w;
    at = world.time().unscaledTime();
}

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
    // Reactivating the object does not bring the routine back: it was ended, not suspended, so n
    // stays at 5.
    o.setActive(true);
    world.runFrames(2);
    EXPECT_EQ(n, 5);
}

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

TEST(Routines, ASharedRoutineStartedByARunningOneStepsInTheSamePassSoAChainLosesNoFrame) {
    nh::World world;
    std::vector<int> starts;
    nh::startShared(chainLink(starts, world, 4));
    world.runFrames(12);
    // The first link steps in frame 1, resumes in frames 2, 3 and 4, and in frame 4 starts the
    // second, which records 4 at once. Were a new routine held back to the next pass, the list
    // would begin 1, 5, 9 and the fourth link would miss the twelve frames.
    EXPECT_EQ(starts, (std::vector<int>{1, 4, 7, 10}));
}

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
    world.time().setTimeScale(0.f);
    world.runFor(2.0);
    EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_LT(gameAt, 0);
    world.time().setTimeScale(1.f);
    world.runFor(1.1);
    // Two seconds pass at scale zero and one second of game time follows, so the stamp lands near
    // 3.0 on the unscaled clock.
    EXPECT_GT(gameAt, 2.9);
}

TEST(Routines, ExceptionEndsOnlyThatRoutine) {
    nh::World world;
    nh::LogCapture log;
    auto thrower = []() -> nh::Routine {
        co_yield nh::Wait::frame();
        throw std::runtime_error("boom");
    };
    int n = 0;
    nh::startShared(thrower());
    nh::startShared(countFrames(n));
    world.runFrames(3);
    // The throw comes in the second frame, so three counted steps show that the other routine
    // missed neither that frame nor the next.
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(log.containsSubstring("boom"));
}

TEST(Jobs, PausedJobLetsItsWaitRunDownAndStepsAfterResume) {
    nh::World world;
    auto& host = world.createObject("Host");
    nh::LogCapture log;
    std::vector<double> at;
    // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
    // must stay alive for as long as its routine can be resumed.
    auto periodic = [&]() -> nh::Routine {
        for (;;) {
            co_yield nh::Wait::realSeconds(10.f);
            at.push_back(world.time().unscaledTime());
        }
    };
    auto job = nh::JobManager::make(periodic());
    job->onPaused([] { nh::log::info("Job Paused"); });
    job->onResumed([] { nh::log::info("Job Resumed"); });
    job->start(host);
    auto& jobs = world.system<nh::JobManager>();
    jobs.add(job);
    world.runFor(5.0);
    jobs.pauseAll();  // 5 s of the period left
    // The wait runs out at 10 s, well inside the pause, so the job is due the moment it is resumed
    // at 35 s.
    world.runFor(30.0);
    EXPECT_TRUE(at.empty());
    jobs.resumeAll();
    world.runFrames(1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 35.0, 0.05);
    // The next wait counts from the late step at 35 s, not from the missed one at 10 s, so it ends
    // at 45 s.
    world.runFor(10.0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 45.0, 0.05);
    EXPECT_EQ(log.count("Job Paused"), 1);
    EXPECT_EQ(log.count("Job Resumed"), 1);
}

TEST(Routines, AFixedStepWaitResumesInsideEachFixedStepAfterTheComponentsFixedHandlers) {
    struct Fixed : nh::Component {
        std::vector<std::string>* log = nullptr;
        void onFixedUpdate() override { log->push_back("component"); }
    };
    nh::World world;
    std::vector<std::string> log;
    world.createObject("F").addComponent<Fixed>().log = &log;
    int resumedOutsideAStep = 0;
    auto waiter = [&]() -> nh::Routine {
        for (;;) {
            co_yield nh::Wait::fixedStep();
            if (!world.time().inFixedStep()) ++resumedOutsideAStep;
            log.push_back("routine");
        }
    };
    world.time().setFixedDeltaTime(0.01f);
    nh::startShared(waiter());
    world.step(0.005f);  // too short for a fixed step: the shared routine takes its first step and waits
    EXPECT_TRUE(log.empty());
    world.step(0.03f);  // 0.035 s banked: three fixed steps in one frame
    EXPECT_EQ(log, (std::vector<std::string>{"component", "routine", "component", "routine", "component", "routine"}));
    log.clear();
    world.step(0.001f);  // 0.006 s banked: no fixed step
    EXPECT_TRUE(log.empty()) << "no fixed step, no resumption";
    EXPECT_EQ(resumedOutsideAStep, 0);
}

TEST(Routines, AnEndOfFrameWaitResumesAfterTheLateHandlersAndBeforeDestruction) {
    struct Late : nh::Component {
        std::vector<std::string>* log = nullptr;
        void onLateUpdate() override { log->push_back("late"); }
        void onDestroy() override { log->push_back("destroy"); }
    };
    nh::World world;
    std::vector<std::string> log;
    auto& doomed = world.createObject("Doomed");
    doomed.addComponent<Late>().log = &log;
    struct Trigger : nh::Component {
        nh::SceneObject* victim = nullptr;
        std::vector<std::string>* log = nullptr;
        void onUpdate() override {
            if (!victim) return;
            world().destroy(*victim);
            victim = nullptr;
            auto* l = log;
            // The lambda is a temporary that is gone before the routine resumes, so the log
            // pointer is passed as a parameter, which is copied into the coroutine; a capture
            // would dangle.
            nh::startRoutine(*this, [](std::vector<std::string>* l) -> nh::Routine {
                co_yield nh::Wait::endOfFrame();
                l->push_back("end of frame");
            }(l));
        }
    };
    world.runFrames(1);
    auto& trigger = world.createObject("Trigger").addComponent<Trigger>();
    trigger.log = &log;
    world.runFrames(1);  // the trigger starts
    // Drops the "late" entries Doomed logged in the first two frames, leaving the frame of the
    // destroy alone in the log.
    log.clear();
    trigger.victim = &doomed;
    world.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"end of frame", "destroy"}))
        << "a destroyed object has no late handler, and destruction comes after the end-of-frame wait";
}

}  // namespace

namespace {

TEST(Routines, AWaitForAPhaseNoRoutineUsedYetResumesInItAndAGoneHostEndsItsRoutineAtOnce) {
    nh::World world;
    world.time().setFixedDeltaTime(0.01f);
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    std::vector<std::string> log;
    auto phases = [&]() -> nh::Routine {
        for (;;) {
            co_yield nh::Wait::frame();
            log.push_back("frame");
            co_yield nh::Wait::fixedStep();
            log.push_back(world.time().inFixedStep() ? "fixed" : "fixed, outside a step");
            co_yield nh::Wait::endOfFrame();
            log.push_back("end");
        }
    };
    const nh::RoutineHandle handle = nh::startRoutine(h, phases());
    // Each step of 0.02 s holds two fixed steps, which run before the frame phase. Step one logs
    // "frame", too late for its fixed steps; step two logs "fixed" and then "end"; step three logs
    // "frame" and leaves the routine waiting for a fixed step.
    for (int i = 0; i < 3; ++i) world.step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "fixed", "end", "frame"}));
    EXPECT_TRUE(world.system<nh::RoutineScheduler>().isRunning(handle));
    o.setActive(false);
    EXPECT_FALSE(world.system<nh::RoutineScheduler>().isRunning(handle)) << "before any pass has walked it";
    EXPECT_EQ(world.system<nh::RoutineScheduler>().count(), 0u);
}

}  // namespace
