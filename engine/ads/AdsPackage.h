#pragma once
// The ads package. No network: every call writes a log line, and the adverts are
// placeholders that the window frontend draws over the game.
//
// initialize() must come first: any other call before it is logged as a warning
// and ignored (its callback never runs). An interstitial or rewarded video
// "closes" by itself after closeDelay seconds of real time (default 0: in the
// next frame), in the frame's input phase; the rewarded video's completion
// callback then runs exactly once with (rewardedCompleted, rewardedAdvertiser),
// by default (true, "placeholder"). A request while an advert of the same kind
// is showing is logged and ignored. A banner stays up until hideBanner().
#include "engine/core/EngineSystem.h"

#include <functional>
#include <string>

namespace nh {

enum class BannerPosition { Top, Bottom };
enum class BannerType { Smart, Standard };

class AdsPackage : public EngineSystem {
public:
    using CloseCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool completed, std::string advertiser)>;

    explicit AdsPackage(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::AdsPackage; }

    void initialize();
    bool isInitialized() const { return initialized_; }

    void showInterstitial(CloseCallback onClose = {});
    void showRewardedVideo(RewardCallback onComplete);
    void showBanner(BannerPosition position, BannerType type);
    void hideBanner();
    bool isBannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    BannerType bannerType() const { return bannerType_; }

    bool isInterstitialShowing() const { return interstitial_.showing; }
    bool isRewardedVideoShowing() const { return rewarded_.showing; }

    // Placeholder behaviour.
    double closeDelay = 0.0;           // real seconds an advert stays up
    bool rewardedCompleted = true;     // false: the viewer closed it early
    std::string rewardedAdvertiser = "placeholder";

    void onInput(World& world) override;

private:
    struct Showing {
        bool showing = false;
        double shownAt = 0.0;
        long long shownFrame = 0;
    };
    bool ready(const char* what) const;
    bool due(const Showing& s) const;

    World* world_;
    bool initialized_ = false;
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    BannerType bannerType_ = BannerType::Smart;
    Showing interstitial_, rewarded_;
    CloseCallback interstitialClose_;
    RewardCallback rewardedDone_;
};

}  // namespace nh
