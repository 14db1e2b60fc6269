/*
 * Runs the advert countdown, the boot of the ads package, banners, interstitials and link opening
 * in small worlds built by code. GameConfig supplies two periods, CountdownShowAds turns them into
 * one advert job and one notice job held by the JobManager, and pauses reach those jobs through
 * GameController. The Ads fixture notes when requests are logged and when the notice appears, and
 * the tests compare those times with worked-out ones. Several classes keep static state, so it is
 * reset around each test, and the game mode has to be set after that reset and before the level is
 * built.
 */
#include "engine/ads/AdsPackage.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/JobManager.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/monetization/AdsBootController.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/CountdownShowAds.h"
#include "game/monetization/GameConfig.h"
#include "game/monetization/SceneAndURLLoader.h"
#include "game/monetization/bannintro.h"
#include "game/monetization/bannpoli.h"
#include "game/monetization/bannsce1.h"
#include "game/monetization/banntobrinlun.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/TextMessageControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Clears the statics of all the classes used here that outlive a world. This also sets the game
// mode back, so callers choose their mode afterwards.
void resetStatics() {
    GameController::ResetStatics();
    StaticIndexOfJollock::ResetStatics();
    GameConfig::ResetStatics();
    AdsBootController::ResetStatics();
    TextMessageControl::ResetStatics();
}

// A level with the advert countdown and what it needs, and a record of when the
// rewarded videos were asked for and when the notice appeared (real seconds).
struct Ads : ::testing::Test {
    Ads() {
        resetStatics();
        level = &world.createScene("level");
        // The time is taken while the line is being written, so it belongs to the very frame of
        // the request.
        listener = nh::log::addListener([this](const nh::LogLine& l) {
            if (l.text == "my ads") requests.push_back(world.time().unscaledTime());
        });
        hook = world.addEndOfFrameHook([this] {
            // The reference is empty until buildLevel() sets it and tests false once the object is
            // destroyed, so the hook can run before a level exists and after its scene is
            // unloaded.
            const bool shown = notice && notice->activeSelf();
            if (shown && !noticeWasShown) notices.push_back(world.time().unscaledTime());
            noticeWasShown = shown;
        });
    }
    ~Ads() override {
        // The listener captures this and would otherwise be called on a dead fixture by a later
        // test's log line.
        nh::log::removeListener(listener);
        resetStatics();
    }

    // Builds providers before users: configuration first, then the message screen, and the
    // countdown last, so that both exist when it starts.
    void buildLevel(int adPeriod = 180, int noticePeriod = 180) {
        nh::SceneObject& services = world.createObject("Services");
        // Kept inactive while the periods are written, so no service starts with GameConfig's own
        // values.
        services.setActive(false);
        services.addComponent<AdsBootController>();
        auto& config = services.addComponent<GameConfig>();
        config.timeCountDownShowAds = adPeriod;
        config.timeCountShowNotify = noticePeriod;
        services.addComponent<AdsManager>();
        services.setActive(true);

        nh::SceneObject& screen = world.createObject("Messages");
        screen.setActive(false);
        nh::SceneObject& adsNotice = world.createObject("AdsNotice", &screen);
        notice = nh::Ref<nh::SceneObject>(&adsNotice);
        // The component is given the same object that the hook watches, so notices records what it
        // shows.
        screen.addComponent<TextMessageControl>().imageTextAds = notice;
        screen.setActive(true);

        countdown = &world.createObject("Countdown").addComponent<CountdownShowAds>();
    }
    nh::AdsPackage& ads() { return world.system<nh::AdsPackage>(); }
    // A pause has two halves: the time scale stops scaled time and the flag tells the jobs.
    // unscaledTime runs on, which is why all expected times are in real seconds.
    void pause() {
        world.time().setTimeScale(0.f);
        GameController::isPaused = true;
    }
    void resume() {
        world.time().setTimeScale(1.f);
        GameController::isPaused = false;
    }
    // Times within a frame or two of the expected ones (counted from the countdown's first frame).
    static void expectTimes(const std::vector<double>& got, std::vector<double> expected, const char* what) {
        // Stops before the loop when the counts differ, because expected is read at got's indices.
        ASSERT_EQ(got.size(), expected.size()) << what;
        // One frame is added for the start of the countdown. An expected 180 s therefore means
        // 180.017 s, give or take 0.042 s.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i] + kFrame, 2.5 * kFrame) << what << " #" << i;
    }

    nh::World world;
    nh::Scene* level = nullptr;
    CountdownShowAds* countdown = nullptr;
    nh::Ref<nh::SceneObject> notice;
    std::vector<double> requests, notices;
    bool noticeWasShown = false;
    int listener = 0;
    int hook = 0;
};

// Within 600 s three periods of 180 s end, at 180, 360 and 540; the fourth would end at 720. Each
// end must give one log line, one video and one close report, hence the counts of 3.
TEST_F(Ads, InGhostModeTheAdvertAndTheNoticeComeTogetherEveryThreeMinutes) {
    StaticIndexOfJollock::modeGame = 0;
    buildLevel();
    nh::LogCapture cap;
    world.runFor(600.0);
    expectTimes(requests, {180.0, 360.0, 540.0}, "requests");
    expectTimes(notices, {180.0, 360.0, 540.0}, "notices");
    EXPECT_EQ(cap.count("Show ads"), 3);
    EXPECT_EQ(cap.count("Ads: show rewarded video"), 3);
    EXPECT_EQ(cap.count("Closed rewarded from: placeholder -> Completed True"), 3);
    // One job for the advert and one for the notice, still the same two after three periods: they
    // loop instead of being added again.
    EXPECT_EQ(world.system<nh::JobManager>().count(), 2u);
    world.runFor(10.0);
    EXPECT_FALSE(notice->activeSelf()) << "the notice shows for 5 seconds";
}

TEST_F(Ads, AShorterNoticePeriodDriftsAwayFromTheAdvertByTheDifferenceEachCycle) {
    StaticIndexOfJollock::modeGame = 0;
    buildLevel(180, 150);
    // Ten seconds past 600 leave room for the fourth notice, while the fourth advert isn't due
    // before 720.
    world.runFor(610.0);
    expectTimes(requests, {180.0, 360.0, 540.0}, "requests");
    expectTimes(notices, {150.0, 300.0, 450.0, 600.0}, "notices");  // 30, 60, 90 s ahead
}

// The first wait ends at 180 s, inside the pause from 170 to 200 s, so the request is held until
// 200. The next period counts from that moment and not from 180, which gives 380 and 560.
TEST_F(Ads, APauseOverTheEndOfAPeriodMovesTheRequestToTheResume) {
    StaticIndexOfJollock::modeGame = 0;
    buildLevel();
    world.runFor(170.0);  // 10 s of the first period left
    // Captured from here on, so the counts cover this one pause.
    nh::LogCapture cap;
    pause();
    // No frame has run since pause(): setting the flag reaches the jobs at once.
    EXPECT_EQ(cap.count("Job Paused"), 2) << "once for each job";
    world.runFor(30.0);
    EXPECT_TRUE(requests.empty()) << "nothing while paused, though the wait ran out in real time";
    EXPECT_TRUE(notices.empty());
    resume();
    EXPECT_EQ(cap.count("Job Resumed"), 2);
    world.runFor(400.0);
    expectTimes(requests, {200.0, 380.0, 560.0}, "requests");
    expectTimes(notices, {200.0, 380.0, 560.0}, "notices");
}

// The pause lasts from 60 to 90 s and is over well before the wait ends, so the request still
// comes at 180 s and not at 210.
TEST_F(Ads, APauseWithinAPeriodDoesNotStretchIt) {
    StaticIndexOfJollock::modeGame = 0;
    buildLevel();
    world.runFor(60.0);
    pause();
    world.runFor(30.0);
    resume();
    world.runFor(100.0);
    expectTimes(requests, {180.0}, "the real-time wait ran on during the pause");
}

TEST_F(Ads, ACountdownThatStartsDuringAPauseWaitsForTheResume) {
    StaticIndexOfJollock::modeGame = 0;
    // The order matters: the flag is already set when the countdown is created, so its jobs have
    // to take over a pause whose beginning they missed.
    pause();
    buildLevel();
    nh::LogCapture cap;
    world.runFor(200.0);
    EXPECT_EQ(cap.count("Job Paused"), 2);
    EXPECT_TRUE(requests.empty());
    resume();
    // The resume is at 200 s, so a full period ends at 380; 181 s of running just covers it.
    world.runFor(181.0);
    expectTimes(requests, {380.0}, "its first period begins at the resume");
}

TEST_F(Ads, InTheOtherModesNothingIsEverAskedForThoughPausesStillReachTheJobManager) {
    for (int mode : {1, 2, 3}) {
        resetStatics();
        // Each mode gets a world of its own, so jobs and services from one round can't be counted
        // in the next.
        nh::World w;
        w.createScene("level");
        StaticIndexOfJollock::modeGame = mode;
        nh::SceneObject& services = w.createObject("Services");
        services.addComponent<AdsBootController>();
        services.addComponent<GameConfig>();
        services.addComponent<AdsManager>();
        w.createObject("Countdown").addComponent<CountdownShowAds>();
        int probePauses = 0;
        // A job that goes on for ever and stands in for the countdown's jobs, to show that pauses
        // are passed on. The lambda is called on the spot and captures nothing, because its
        // closure is gone by the time the coroutine resumes.
        auto probe = nh::JobManager::make([]() -> nh::Routine {
            for (;;) co_yield nh::Wait::frame();
        }());
        probe->onPaused([&] { ++probePauses; });
        probe->start(w.createObject("Probe"));
        w.system<nh::JobManager>().add(probe);

        nh::LogCapture cap;
        w.runFor(200.0);
        w.time().setTimeScale(0.f);
        GameController::isPaused = true;
        w.runFor(1.0);
        GameController::isPaused = false;
        w.time().setTimeScale(1.f);
        w.runFor(200.0);
        EXPECT_FALSE(cap.contains("Show ads")) << "mode " << mode;
        EXPECT_FALSE(cap.containsSubstring("rewarded")) << "mode " << mode;
        // The pause lasts a full second of frames, yet the job is told once: the change is passed
        // on, not the state in each frame.
        EXPECT_EQ(probePauses, 1) << "mode " << mode;
        EXPECT_EQ(w.system<nh::JobManager>().count(), 1u) << "only the probe: no countdown jobs";
    }
}

TEST_F(Ads, ARewardedVideoClosedEarlyOnlyWritesTheLine) {
    StaticIndexOfJollock::modeGame = 0;
    // A notice period of 1000 s keeps notices out of this short run.
    buildLevel(10, 1000);
    ads().rewardedCompleted = false;
    ads().rewardedAdvertiser = "NightNet";
    nh::LogCapture cap;
    // The request is due about one frame after 10 s, so three extra frames leave room for it and
    // for the close report.
    world.runFor(10.0 + 3 * kFrame);
    EXPECT_TRUE(cap.contains("Closed rewarded from: NightNet -> Completed False"));
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Ads, TheCountdownEndsWithItsSceneAndALaterSceneStartsAFreshPair) {
    StaticIndexOfJollock::modeGame = 0;
    buildLevel(100, 100);
    world.runFor(150.0);
    ASSERT_EQ(requests.size(), 1u);
    // The second period would end at 200 s. Unloading at 150 and running on to about 250 shows
    // that the pending wait is dropped with its scene.
    world.unloadScene(*level);
    world.stepFrame();
    EXPECT_EQ(world.system<nh::JobManager>().count(), 0u);
    world.runFor(100.0);
    EXPECT_EQ(requests.size(), 1u);

    level = &world.createScene("level2");
    world.setActiveScene(*level);
    // Drops what the first level's message screen left in the statics before buildLevel() makes
    // another one.
    TextMessageControl::ResetStatics();
    // The world's clock keeps running across scenes, so the second level is measured from here;
    // expectTimes() counts from zero and wouldn't fit.
    const double start = world.time().unscaledTime();
    buildLevel(100, 100);
    world.runFor(101.0);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NEAR(requests[1] - start, 100.0 + kFrame, 2.5 * kFrame);
}

TEST_F(Ads, WithoutAConfigurationOrWithAPeriodOfZeroTheCountdownWarnsAndAsksForNothing) {
    StaticIndexOfJollock::modeGame = 0;
    // A period of zero must switch the advert's countdown off with a warning. The notice is
    // independent of it and still comes at 180 s.
    buildLevel(0, 180);
    nh::LogCapture cap;
    world.runFor(200.0);
    EXPECT_TRUE(cap.contains("CountdownShowAds: GameConfig gives the advert a period of 0 s; that countdown does not run"));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(notices.size(), 1u) << "the notice keeps its own period";

    // The configuration of the first world is still alive, so its static instance has to be
    // cleared for the second world to find none. The mode is cleared with it and is set again
    // below.
    resetStatics();
    nh::World bare;
    bare.createScene("level");
    StaticIndexOfJollock::modeGame = 0;
    bare.createObject("Countdown").addComponent<CountdownShowAds>();
    nh::LogCapture cap2;
    bare.runFor(200.0);
    EXPECT_TRUE(cap2.contains("CountdownShowAds: no GameConfig is loaded; the advert countdown does not run"));
    EXPECT_TRUE(cap2.contains("CountdownShowAds: no GameConfig is loaded; the notice countdown does not run"));
    EXPECT_FALSE(cap2.contains("my ads"));
}

TEST_F(Ads, TheLastConfigurationAndBootControllerCreatedAreTheInstances) {
    nh::SceneObject& a = world.createObject("A");
    auto& ca = a.addComponent<GameConfig>();
    auto& ba = a.addComponent<AdsBootController>();
    // Checked before any frame has run: the instance is set when the component is added, and a
    // later one replaces it.
    EXPECT_EQ(GameConfig::instance.get(), &ca);
    nh::SceneObject& b = world.createObject("B");
    auto& cb = b.addComponent<GameConfig>();
    auto& bb = b.addComponent<AdsBootController>();
    EXPECT_EQ(GameConfig::instance.get(), &cb);
    EXPECT_EQ(AdsBootController::instance.get(), &bb);
    // Adding the boot controller isn't enough; the package is initialised in the first frame.
    EXPECT_FALSE(ads().isInitialized()) << "not before it starts";
    world.stepFrame();
    EXPECT_TRUE(ads().isInitialized());
    (void)ba;
}

TEST_F(Ads, AdsManagerOnlyWritesShowAds) {
    auto& m = world.createObject("Ads").addComponent<AdsManager>();
    nh::LogCapture cap;
    m.ShowAds();
    // Exactly one line in the whole capture also shows that the call asks the ads package for no
    // video, since showing one is logged.
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].text, "Show ads");
}

// Adds a started ads package to the Ads fixture. The frame is needed because initialisation
// happens in it.
struct Banners : Ads {
    Banners() {
        world.createObject("Boot").addComponent<AdsBootController>();
        world.stepFrame();
    }
};

TEST_F(Banners, EachBannerComponentShowsATopSmartBannerWhileEnabled) {
    nh::SceneObject& o = world.createObject("Banners");
    nh::Component* banners[] = {&o.addComponent<banntobrinlun>(), &o.addComponent<bannintro>(),
                                &o.addComponent<bannpoli>(), &o.addComponent<bannsce1>()};
    // All four are switched off first, so the loop begins with no banner and each check depends on
    // one component alone.
    for (nh::Component* c : banners) c->setEnabled(false);
    for (nh::Component* c : banners) {
        c->setEnabled(true);
        EXPECT_TRUE(ads().isBannerShown()) << c->typeName();
        EXPECT_EQ(ads().bannerPosition(), nh::BannerPosition::Top);
        EXPECT_EQ(ads().bannerType(), nh::BannerType::Smart);
        c->setEnabled(false);
        EXPECT_FALSE(ads().isBannerShown()) << c->typeName();
    }
}

// The package has one banner state and doesn't count who wants it, so the first component to be
// disabled hides it for the others as well.
TEST_F(Banners, DisablingOneBannerHidesItEvenWhileAnotherIsStillEnabled) {
    auto& a = world.createObject("A").addComponent<bannintro>();
    world.createObject("B").addComponent<bannsce1>();
    EXPECT_TRUE(ads().isBannerShown());
    a.setEnabled(false);
    EXPECT_FALSE(ads().isBannerShown());
}

TEST_F(Banners, ASceneChangeHidesTheBanner) {
    world.createObject("Menu").addComponent<banntobrinlun>();
    ASSERT_TRUE(ads().isBannerShown());
    world.unloadScene(*level);
    world.stepFrame();
    EXPECT_FALSE(ads().isBannerShown());
}

// The scene load has to come before the interstitial. Both steps write a log line, so their order
// can be read from a single capture.
TEST_F(Banners, ASceneButtonLoadsTheSceneAndThenAsksForAnInterstitial) {
    auto& button = world.createObject("Button").addComponent<SceneAndURLLoader>();
    nh::LogCapture cap;
    button.SceneLoad("scene1");
    EXPECT_EQ(world.system<SceneFlow>().count(SceneFlow::Kind::Load, "scene1"), 1);
    EXPECT_TRUE(ads().isInterstitialShowing());
    std::vector<std::string> order;
    for (const auto& l : cap.lines())
        if (l.text == "Load scene: scene1" || l.text == "Ads: show interstitial") order.push_back(l.text);
    EXPECT_EQ(order, (std::vector<std::string>{"Load scene: scene1", "Ads: show interstitial"}));
}

TEST_F(Ads, LoadURLOpensOnlyWebAddresses) {
    auto& button = world.createObject("Button").addComponent<SceneAndURLLoader>();
    auto& app = world.system<nh::Application>();
    // Covers schemes in either letter case, other schemes, a space inside an address, plain text
    // and an empty string.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/nighthouse", true},
        {"HTTP://example.org/store?id=1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"https://example.org/a b", false},
        {"; rm -rf ~", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The list of opened addresses grows across the cases, so each one is judged by the
        // difference: one more if opened, none if refused.
        const std::size_t before = app.openedUrls().size();
        // A new capture for each case, so an earlier refusal doesn't count for a later one.
        nh::LogCapture cap;
        button.LoadURL(c.url);
        EXPECT_EQ(app.openedUrls().size(), before + (c.opened ? 1 : 0)) << c.url;
        EXPECT_EQ(cap.containsSubstring("Refused to open"), !c.opened) << c.url;
    }
}

}  // namespace
}  // namespace game
