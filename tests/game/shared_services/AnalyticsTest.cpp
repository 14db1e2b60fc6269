/*
 * Checks the play-time counter and the event calls of the analytics code. A manager on an active
 * object starts a countdown that runs on real time, adds five minutes after each 300 s and logs
 * the total, so the tests run the world and look for those lines. The event calls are expected to
 * log nothing. A LogCapture has to exist before the time or the call it is meant to observe.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/monetization/AnalyticEventItem.h"
#include "game/monetization/AnalyticsManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Analytics : ::testing::Test {
    Analytics() { world.createScene("Level"); }
    nh::World world;
};

TEST_F(Analytics, PlayTimeIsLoggedEveryFiveMinutesOfRealTimeAlsoWhilePaused) {
    auto& m = world.createObject("Analytics").addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    world.runFor(150.0);
    world.time().setTimeScale(0.f);  // paused halfway through the first period
    // Paused seconds count in full: 150 + 149 = 299 s gives no line yet, 301 s gives 5 and 601 s
    // gives 10.
    world.runFor(149.0);
    EXPECT_FALSE(cap.contains("minutePlayed: 5"));
    EXPECT_GT(m.currCountdownValue, 0.f);
    world.runFor(2.0);
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    world.runFor(300.0);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
    EXPECT_EQ(m.minutePlayed, 10);
    EXPECT_FALSE(cap.contains("minutePlayed: 15"));
}

TEST_F(Analytics, ACountdownOfZeroCountsFiveMinutesAtOnceThenANormalPeriod) {
    auto& o = world.createObject("Analytics");
    o.setActive(false);  // no automatic chain
    auto& m = o.addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    // Started as a shared routine, the countdown runs although its object is inactive. A start
    // value of 0 ends the first period within one frame, yet the next one lasts the full 300 s:
    // nothing at 299 s, 10 at 301 s.
    nh::startShared(m.StartCountdown(0.f));
    world.stepFrame();
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    world.runFor(299.0);
    EXPECT_FALSE(cap.contains("minutePlayed: 10"));
    world.runFor(2.0);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
}

TEST_F(Analytics, TheCounterGoesOnAfterItsSceneIsUnloaded) {
    world.createObject("Analytics").addComponent<AnalyticsManager>();
    world.runFor(10.0);
    nh::Scene& level = *world.activeScene();
    world.setActiveScene(world.createScene("Next"));
    world.unloadScene(level);
    nh::LogCapture cap;
    // With the 10 s before the unload this makes 305 s. A countdown begun anew in the next scene
    // would stand at 295 s and log nothing.
    world.runFor(295.0);
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    world.runFor(300.0);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
}

TEST_F(Analytics, ReportingLeavesNoTrace) {
    nh::LogCapture cap;
    for (int i = 0; i < 3; ++i) {
        AnalyticsManager::SendEvent("Passcode_1");
        AnalyticsManager::GhostMode();
        AnalyticsManager::BabyMode();
        AnalyticsManager::AdultMOde();
        AnalyticsManager::NightMareMode();
        AnalyticsManager::DieEvent();
        AnalyticsManager::SaveLunetta();
    }
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(Analytics, AnEventItemReportsUnderItsObjectsName) {
    auto& item = world.createObject("GoldKey").addComponent<AnalyticEventItem>();
    item.eventKey = "set in the scene";
    world.stepFrame();
    // The value set beforehand is overwritten with the object's name by the end of the first
    // frame.
    EXPECT_EQ(item.eventKey, "GoldKey");
    nh::LogCapture cap;
    item.OnSendEventKey();
    EXPECT_TRUE(cap.lines().empty());
}

}  // namespace
}  // namespace game
