// The advert level of content/tests/audio_ads loaded from its scene file and run
// for ten minutes of real time with a pause in the middle.
#include "engine/EngineTypes.h"
#include "engine/ads/AdsPackage.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/monetization/CountdownShowAds.h"
#include "game/monetization/GameConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Loads the real scene file into a fresh world and keeps one time-stamped list of events, fed by a
// log listener and an end-of-frame hook. Tests set the game mode first, then load, run and compare
// times.
struct AdsLevelFile : ::testing::Test {
    AdsLevelFile() {
        // Statics outlive a test within the same process, so they are cleared before the world is
        // used.
        ResetAllStatics();
        GameController::ResetStatics();
        StaticIndexOfJollock::ResetStatics();
        nh::content::registerEngineTypes(registry);
        registerGameTypes(registry);
        nh::content::SceneLoader::of(world).setRegistry(registry);
        listener = nh::log::addListener([this](const nh::LogLine& l) {
            // The advert line must match in full; rfind with position 0 tests for a prefix, which
            // lets through any minute count and both job messages.
            if (l.text == "my ads" || l.text.rfind("minutePlayed", 0) == 0 || l.text.rfind("Job ", 0) == 0)
                events.push_back({world.time().unscaledTime(), l.text});
        });
        hook = world.addEndOfFrameHook([this] {
            // Looked up anew each frame because the object doesn't exist until load() has run.
            // Only the change from hidden to shown is recorded, so a notice that stays up for
            // seconds gives one event.
            nh::SceneObject* notice = world.findObjectByPath("Messages/AdsNotice");
            const bool shown = notice && notice->activeSelf();
            if (shown && !noticeShown) events.push_back({world.time().unscaledTime(), "notice"});
            noticeShown = shown;
        });
    }
    ~AdsLevelFile() override {
        // The listener captures this, so it has to go before the fixture does.
        nh::log::removeListener(listener);
        ResetAllStatics();
        nh::content::Registry::global().installActionInvoker();
    }
    bool load() {
        return nh::content::SceneLoader::of(world).loadSceneFile(std::string(NH_SOURCE_DIR) +
                                                                 "/content/tests/audio_ads/ads_level.yaml");
    }
    std::vector<double> timesOf(const std::string& text) const {
        std::vector<double> out;
        for (const auto& e : events)
            if (e.text == text) out.push_back(e.time);
        return out;
    }
    void expectNear(const std::vector<double>& got, const std::vector<double>& expected, const char* what) const {
        // Equal sizes are required first, since the loop indexes expected by got's length.
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 3 * kFrame) << what << " #" << i;
    }

    struct Event {
        double time;
        std::string text;
    };
    nh::World world;
    nh::content::Registry registry;
    std::vector<Event> events;
    bool noticeShown = false;
    int listener = 0;
    int hook = 0;
};

// The second period runs from 180 to 360 s, but the pause lasts from 290 to 370 s, so the second
// advert waits for 370 and the third follows 180 s later at 550.
TEST_F(AdsLevelFile, TenMinutesInGhostModeWithAPauseOverTheSecondAdvert) {
    StaticIndexOfJollock::modeGame = StaticIndexOfJollock::kGhost;
    ASSERT_TRUE(load());
    ASSERT_NE(world.findFirst<CountdownShowAds>(), nullptr);
    // The expected times below rest on this period from the scene file.
    EXPECT_EQ(GameConfig::instance->timeCountDownShowAds, 180);
    world.runFor(290.0);
    world.time().setTimeScale(0.f);
    GameController::isPaused = true;
    world.runFor(80.0);
    world.time().setTimeScale(1.f);
    GameController::isPaused = false;
    world.runFor(230.0);

    expectNear(timesOf("my ads"), {180.0, 370.0, 550.0}, "advert requests");
    expectNear(timesOf("notice"), {180.0, 370.0, 550.0}, "notices");
    expectNear(timesOf("minutePlayed: 5"), {300.0}, "play time, counted while paused");
    // Two entries for one pause: the advert and the notice each have their own job.
    expectNear(timesOf("Job Paused"), {290.0, 290.0}, "pause");
    expectNear(timesOf("Job Resumed"), {370.0, 370.0}, "resume");
    EXPECT_TRUE(world.system<nh::AdsPackage>().isInitialized());
}

// The mode is left as the reset set it. The play time line at the end proves that the level really
// ran.
TEST_F(AdsLevelFile, TheSameLevelInBabyModeAsksForNothing) {
    ASSERT_TRUE(load());
    world.runFor(600.0);
    EXPECT_TRUE(timesOf("my ads").empty());
    EXPECT_TRUE(timesOf("notice").empty());
    EXPECT_EQ(timesOf("minutePlayed: 5").size(), 1u);
}

TEST_F(AdsLevelFile, ItsBannerShowsWhileItsObjectIsActive) {
    ASSERT_TRUE(load());
    world.stepFrame();  // the ads package is initialised
    nh::SceneObject* banner = world.findObjectByPath("Banner");
    ASSERT_NE(banner, nullptr);
    // No frame is run between the switch and the check: the banner follows the object's state at
    // once.
    banner->setActive(true);
    EXPECT_TRUE(world.system<nh::AdsPackage>().isBannerShown());
    banner->setActive(false);
    EXPECT_FALSE(world.system<nh::AdsPackage>().isBannerShown());
}

}  // namespace
}  // namespace game
