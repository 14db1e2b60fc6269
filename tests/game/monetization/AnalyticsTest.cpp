#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/GameController.h"
#include "game/monetization/AnalyticEventItem.h"
#include "game/monetization/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct PlayTimeAndReports : ::testing::Test {
    PlayTimeAndReports() {
        GameController::ResetStatics();
        level = &world.createScene("level");
    }
    ~PlayTimeAndReports() override { GameController::ResetStatics(); }

    nh::World world;
    nh::Scene* level = nullptr;
};

TEST_F(PlayTimeAndReports, ThePlayTimeLineComesEveryFiveMinutesOfRealTimeAlsoWhilePaused) {
    auto& am = world.createObject("Analytics").addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    world.stepFrame();  // it starts; its first second begins now
    world.time().setTimeScale(0.f);
    GameController::isPaused = true;
    world.runFor(299.0);
    EXPECT_FALSE(cap.containsSubstring("minutePlayed"));
    EXPECT_GT(am.currCountdownValue, 0.f);
    EXPECT_LE(am.currCountdownValue, 2.f);
    world.runFor(1.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    EXPECT_EQ(am.minutePlayed, 5);
    world.runFor(300.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
    EXPECT_EQ(cap.count("minutePlayed: 5"), 1);
}

TEST_F(PlayTimeAndReports, EachPeriodBeginsInTheFrameThePreviousOneEnds) {
    world.createObject("Analytics").addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    std::vector<int> lineFrames;
    for (int frame = 0; lineFrames.size() < 3 && frame < 60 * 1000; ++frame) {
        world.stepFrame();
        if (cap.containsSubstring("minutePlayed")) {
            lineFrames.push_back(world.time().frameCount());
            cap.clear();
        }
    }
    ASSERT_EQ(lineFrames.size(), 3u);
    EXPECT_EQ(lineFrames[1] - lineFrames[0], 300 * 60) << "a period of 300 s at 60 frames a second";
    EXPECT_EQ(lineFrames[2] - lineFrames[1], 300 * 60) << "and no lag that grows from period to period";
}

TEST_F(PlayTimeAndReports, TheCounterGoesOnAfterItsSceneIsUnloaded) {
    world.createObject("Analytics").addComponent<AnalyticsManager>();
    world.runFor(100.0);
    world.unloadScene(*level);
    world.createScene("next");
    nh::LogCapture cap;
    world.runFor(500.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
}

TEST_F(PlayTimeAndReports, StartCountdownOfZeroCountsFiveMinutesAtOnceAndChainsAFullPeriod) {
    nh::SceneObject& o = world.createObject("Analytics");
    o.setActive(false);  // never starts by itself: only the chain below runs
    auto& am = o.addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    nh::startShared(am.StartCountdown(0.f));
    world.stepFrame();
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    EXPECT_EQ(am.minutePlayed, 5);
    world.runFor(299.0);
    EXPECT_FALSE(cap.contains("minutePlayed: 10"));
    world.runFor(1.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
}

TEST_F(PlayTimeAndReports, EachManagerCountsItsOwnChain) {
    auto& a = world.createObject("A").addComponent<AnalyticsManager>();
    world.runFor(100.0);
    auto& b = world.createObject("B").addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    world.runFor(200.0 + 2 * kFrame);
    EXPECT_EQ(a.minutePlayed, 5);
    EXPECT_EQ(b.minutePlayed, 0);
    world.runFor(100.0);
    EXPECT_EQ(b.minutePlayed, 5);
    EXPECT_EQ(cap.count("minutePlayed: 5"), 2);
}

TEST_F(PlayTimeAndReports, AnEventItemReportsUnderItsObjectsNameAndASenderKeepsItsKey) {
    nh::SceneObject& item = world.createObject("GoldKey");
    auto& marker = item.addComponent<AnalyticEventItem>();
    marker.eventKey = "set in the scene";
    nh::SceneObject& plain = world.createObject("Plain");
    auto& sender = plain.addComponent<AnalyticEventSender>();
    sender.eventKey = "DoorOpened";
    world.stepFrame();
    EXPECT_EQ(marker.eventKey, "GoldKey") << "an item reports under its object's name";
    EXPECT_EQ(sender.eventKey, "DoorOpened");
}

}  // namespace
}  // namespace game
