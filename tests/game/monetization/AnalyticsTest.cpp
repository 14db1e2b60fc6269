/*
 * Covers the two jobs of the analytics code: counting play time and reporting events.
 * AnalyticsManager waits in real time, adds five minutes after each 300 s, logs the total and
 * chains the next wait, whether or not the game is paused or its scene still loaded. Reports, made
 * through its static functions or through components with a key, go to observers of the
 * AnalyticsChannel. The tests time the first through captured log lines and check the second with
 * an observer.
 */
#include "engine/app/AnalyticsChannel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/GameController.h"
#include "game/monetization/AnalyticEventItem.h"
#include "game/monetization/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Tests create their own managers, as each manager counts from its own start. The statics are
// reset at both ends because one test leaves the game paused.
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
    // With a scale of 0 scaled time stands still, so the count can reach 300 s only by waiting in
    // real time.
    world.time().setTimeScale(0.f);
    GameController::isPaused = true;
    world.runFor(299.0);
    EXPECT_FALSE(cap.containsSubstring("minutePlayed"));
    // After 299 s about one second is left on the countdown; the bounds allow for where in its
    // step it is read.
    EXPECT_GT(am.currCountdownValue, 0.f);
    EXPECT_LE(am.currCountdownValue, 2.f);
    world.runFor(1.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    EXPECT_EQ(am.minutePlayed, 5);
    world.runFor(300.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
    EXPECT_EQ(cap.count("minutePlayed: 5"), 1);
}

// Measured in whole frames, so even one lost frame per period would show as 18001 instead of
// 18000.
TEST_F(PlayTimeAndReports, EachPeriodBeginsInTheFrameThePreviousOneEnds) {
    world.createObject("Analytics").addComponent<AnalyticsManager>();
    nh::LogCapture cap;
    std::vector<int> lineFrames;
    // Three lines need about 900 s. The limit of 60000 frames, or 1000 s, makes the test fail
    // instead of hang if they don't come.
    for (int frame = 0; lineFrames.size() < 3 && frame < 60 * 1000; ++frame) {
        world.stepFrame();
        if (cap.containsSubstring("minutePlayed")) {
            lineFrames.push_back(world.time().frameCount());
            // Emptied so that the same line isn't found again in the next frame.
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
    // The manager's scene goes after 100 s, yet the lines due at 300 and 600 s must still come:
    // the running count doesn't end with the object that began it.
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
    // Started outside the inactive object. The argument is the length of the first wait alone: 0
    // finishes it at once, and the period chained after it is the full 300 s.
    nh::startShared(am.StartCountdown(0.f));
    world.stepFrame();
    EXPECT_TRUE(cap.contains("minutePlayed: 5"));
    EXPECT_EQ(am.minutePlayed, 5);
    world.runFor(299.0);
    EXPECT_FALSE(cap.contains("minutePlayed: 10"));
    world.runFor(1.0 + kFrame);
    EXPECT_TRUE(cap.contains("minutePlayed: 10"));
}

// B starts 100 s after A. At 300 s A has finished a period while B has waited 200 s and still
// shows 0; at 400 s B finishes its own.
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
    // This value must be replaced when the item starts, while the sender's key below is kept.
    marker.eventKey = "set in the scene";
    nh::SceneObject& plain = world.createObject("Plain");
    auto& sender = plain.addComponent<AnalyticEventSender>();
    sender.eventKey = "DoorOpened";
    world.stepFrame();
    EXPECT_EQ(marker.eventKey, "GoldKey") << "an item reports under its object's name";
    EXPECT_EQ(sender.eventKey, "DoorOpened");
}

// What an observer of the channel heard, one text per event: "Name" or "Name mode=3".
std::string describe(const nh::AnalyticsEvent& e) {
    std::string text = e.name;
    // Parameters follow in stored order, so GhostMode with mode 0 becomes "GhostMode mode=0".
    for (const auto& [key, value] : e.params) text += " " + key + "=" + value.asString();
    return text;
}

TEST_F(PlayTimeAndReports, EveryReportReachesTheChannelWithItsNameAndValues) {
    nh::SceneObject& item = world.createObject("GoldKey");
    auto& marker = item.addComponent<AnalyticEventItem>();
    auto& sender = world.createObject("Plain").addComponent<AnalyticEventSender>();
    sender.eventKey = "DoorOpened";
    world.stepFrame();
    std::vector<std::string> heard;
    world.system<nh::AnalyticsChannel>().addObserver([&](const nh::AnalyticsEvent& e) { heard.push_back(describe(e)); });
    // Pairs each call with the one text it must produce. The reported name can be spelled
    // differently from the function, as with AdultMOde and "AdultMode", and the item adds a
    // parameter that the plain sender doesn't.
    const struct {
        std::function<void()> report;
        const char* heard;
    } cases[] = {
        {[] { AnalyticsManager::SendEvent("Passcode_2"); }, "Passcode_2"},
        {[] { AnalyticsManager::SendEvent("DoneM1"); }, "DoneM1"},
        {[] { AnalyticsManager::GhostMode(); }, "GhostMode mode=0"},
        {[] { AnalyticsManager::BabyMode(); }, "BabyMode mode=1"},
        {[] { AnalyticsManager::AdultMOde(); }, "AdultMode mode=2"},
        {[] { AnalyticsManager::NightMareMode(); }, "NightmareMode mode=3"},
        {[] { AnalyticsManager::DieEvent(); }, "Die"},
        {[] { AnalyticsManager::SaveLunetta(); }, "SaveLunetta"},
        {[&] { marker.OnSendEventKey(); }, "GoldKey item=true"},
        {[&] { sender.OnSendEventKey(); }, "DoorOpened"},
    };
    for (const auto& c : cases) {
        heard.clear();
        c.report();
        // Comparing with a list of one also catches a report that is sent twice.
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    }
}

TEST_F(PlayTimeAndReports, ReportsNobodyObservesLeaveNoTrace) {
    nh::LogCapture cap;
    AnalyticsManager::SendEvent("DoneM1");
    AnalyticsManager::DieEvent();
    AnalyticsManager::NightMareMode();
    // findSystem only looks, whereas system() further down creates the channel, so this check has
    // to come first.
    EXPECT_EQ(world.findSystem<nh::AnalyticsChannel>(), nullptr) << "reporting makes no channel";
    EXPECT_TRUE(cap.lines().empty());
    // A channel whose only observer has gone tells nobody.
    auto& channel = world.system<nh::AnalyticsChannel>();
    int told = 0;
    // The id is the handle for removal. Of the two reports that follow, the one before the removal
    // is heard and the one after it isn't, hence a total of 1.
    const int id = channel.addObserver([&](const nh::AnalyticsEvent&) { ++told; });
    AnalyticsManager::DieEvent();
    channel.removeObserver(id);
    AnalyticsManager::DieEvent();
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace game
