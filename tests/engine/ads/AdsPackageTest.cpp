// The placeholder ads package: log lines, initialise first, adverts closing by themselves.
#include "engine/ads/AdsPackage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// A callback is delivered in a later frame, not inside the call, so a request wrongly queued
// before initialize() would only show once the three frames have run.
TEST(AdsPackage, CallsBeforeInitializeAreWarnedAndIgnored) {
    nh::World world;
    nh::LogCapture cap;
    auto& ads = world.system<nh::AdsPackage>();
    int calls = 0;
    ads.showRewardedVideo([&](bool, std::string) { ++calls; });
    ads.showInterstitial([&] { ++calls; });
    ads.showBanner(nh::BannerPosition::Top, nh::BannerType::Smart);
    world.runFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.isBannerShown());
    EXPECT_TRUE(cap.contains("Ads: show rewarded video before initialize; ignored"));
    EXPECT_TRUE(cap.contains("Ads: show interstitial before initialize; ignored"));
    EXPECT_TRUE(cap.contains("Ads: show banner before initialize; ignored"));
}

TEST(AdsPackage, RewardedVideoCallbackRunsExactlyOnceInTheNextFrame) {
    nh::World world;
    nh::LogCapture cap;
    auto& ads = world.system<nh::AdsPackage>();
    ads.initialize();
    std::vector<std::pair<bool, std::string>> results;
    ads.showRewardedVideo([&](bool done, std::string who) { results.emplace_back(done, who); });
    EXPECT_TRUE(results.empty());  // returns at once
    EXPECT_TRUE(ads.isRewardedVideoShowing());
    world.stepFrame();
    // ASSERT rather than EXPECT, because results[0] is read next and an empty vector must end the
    // test here.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(results[0].second, "placeholder");
    // Further frames would deliver the callback again if the closed advert were not cleared.
    world.runFrames(5);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(cap.contains("Ads: show rewarded video"));
    EXPECT_TRUE(cap.contains("Ads: rewarded video closed (completed: true, advertiser: placeholder)"));
}

TEST(AdsPackage, AdvertsCloseAfterTheDelayInRealTimeEvenWhilePaused) {
    nh::World world;
    auto& ads = world.system<nh::AdsPackage>();
    ads.initialize();
    ads.closeDelay = 2.0;
    ads.rewardedCompleted = false;
    // A time scale of zero stops scaled time, so the adverts can only close if the delay is
    // measured on the real clock.
    world.time().setTimeScale(0.f);
    int closed = 0;
    // Starts as true, so the false expected at the end can only have come from the callback, which
    // reports rewardedCompleted.
    bool completed = true;
    ads.showInterstitial([&] { ++closed; });
    ads.showRewardedVideo([&](bool c, std::string) { completed = c; ++closed; });
    // Adds 100 instead of 1 so that a callback from the refused request would stand out: the count
    // would be 102, not 2. The interstitial does not block the rewarded video; only a second
    // rewarded video is refused.
    ads.showRewardedVideo([&](bool, std::string) { closed += 100; });  // one is already up: ignored
    // 1.9 s stays short of the 2.0 s delay; the 0.2 s that follow bring it to 2.1 s, and both
    // adverts close.
    world.runFor(1.9);
    EXPECT_EQ(closed, 0);
    world.runFor(0.2);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(completed);
    world.runFor(3.0);
    EXPECT_EQ(closed, 2);
}

TEST(AdsPackage, BannerStaysUntilHidden) {
    nh::World world;
    nh::LogCapture cap;
    auto& ads = world.system<nh::AdsPackage>();
    ads.initialize();
    ads.showBanner(nh::BannerPosition::Top, nh::BannerType::Smart);
    // The banner takes no callback and has no closing delay at work here: it outlasts frames in
    // which an advert with the default delay would have closed.
    world.runFrames(3);
    EXPECT_TRUE(ads.isBannerShown());
    EXPECT_EQ(ads.bannerPosition(), nh::BannerPosition::Top);
    ads.hideBanner();
    EXPECT_FALSE(ads.isBannerShown());
    EXPECT_TRUE(cap.contains("Ads: show banner (top, smart)"));
    EXPECT_TRUE(cap.contains("Ads: hide banner"));
}

TEST(AdsPackage, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    nh::World world;
    nh::LogCapture cap;
    auto& ads = world.system<nh::AdsPackage>();
    ads.initialize();
    // The exception must be caught inside the frame, or stepFrame() would throw out of the test.
    // The advert also has to count as closed afterwards, or it would block the next one.
    ads.showRewardedVideo([](bool, std::string) { throw std::runtime_error("boom"); });
    world.stepFrame();
    EXPECT_TRUE(cap.contains("Ads: rewarded video callback threw: boom"));
    EXPECT_FALSE(ads.isRewardedVideoShowing());
}

}  // namespace
