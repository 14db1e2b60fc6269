/*
 * Keeps one Showing record for each timed advert kind, with its callback stored beside it. A show
 * call stamps the record with unscaled time and frame count; onInput later tests both records with
 * due(), clears one that has run out and calls its callback. Show and hide calls pass through
 * ready() first, so they change nothing before initialize.
 */
#include "engine/ads/AdsPackage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace nh {

namespace {

const char* name(BannerPosition p) { return p == BannerPosition::Top ? "top" : "bottom"; }
const char* name(BannerType t) { return t == BannerType::Smart ? "smart" : "standard"; }

// An exception from a callback ends here as an error line, so onInput still reaches the rewarded
// video after a failing interstitial callback.
template <typename Fn>
void runCallback(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("Ads: {} callback threw: {}", what, e.what());
    } catch (...) {
        log::error("Ads: {} callback threw", what);
    }
}

}  // namespace

bool AdsPackage::ready(const char* what) const {
    if (initialized_) return true;
    log::warn("Ads: {} before initialize; ignored", what);
    return false;
}

bool AdsPackage::due(const Showing& s) const {
    const Time& t = world_->time();
    // The frame test keeps an advert up past its own frame even with closeDelay 0: shown in frame
    // 10, it is due from frame 11. The 1e-9 absorbs rounding in the subtraction, so a delay of 0.5
    // is met at 0.4999999999.
    return t.frameCount() > s.shownFrame && t.unscaledTime() - s.shownAt >= closeDelay - 1e-9;
}

void AdsPackage::initialize() {
    if (initialized_) {
        log::info("Ads: initialize (already initialized)");
        return;
    }
    initialized_ = true;
    log::info("Ads: initialize");
}

void AdsPackage::showInterstitial(CloseCallback onClose) {
    if (!ready("show interstitial")) return;
    if (interstitial_.showing) {
        log::info("Ads: interstitial already showing; request ignored");
        return;
    }
    log::info("Ads: show interstitial");
    interstitial_ = {true, world_->time().unscaledTime(), world_->time().frameCount()};
    interstitialClose_ = std::move(onClose);
}

void AdsPackage::showRewardedVideo(RewardCallback onComplete) {
    if (!ready("show rewarded video")) return;
    if (rewarded_.showing) {
        log::info("Ads: rewarded video already showing; request ignored");
        return;
    }
    log::info("Ads: show rewarded video");
    rewarded_ = {true, world_->time().unscaledTime(), world_->time().frameCount()};
    rewardedDone_ = std::move(onComplete);
}

void AdsPackage::showBanner(BannerPosition position, BannerType type) {
    if (!ready("show banner")) return;
    log::info("Ads: show banner ({}, {})", name(position), name(type));
    bannerShown_ = true;
    bannerPosition_ = position;
    bannerType_ = type;
}

void AdsPackage::hideBanner() {
    if (!ready("hide banner")) return;
    log::info("Ads: hide banner");
    bannerShown_ = false;
}

void AdsPackage::onInput(World&) {
    if (interstitial_.showing && due(interstitial_)) {
        // Flag and callback are both cleared before the call, so the callback may itself show
        // another interstitial; clearing them afterwards would wipe out that new request.
        interstitial_.showing = false;
        log::info("Ads: interstitial closed");
        auto cb = std::move(interstitialClose_);
        interstitialClose_ = nullptr;
        if (cb) runCallback("interstitial close", cb);
    }
    if (rewarded_.showing && due(rewarded_)) {
        rewarded_.showing = false;
        const bool completed = rewardedCompleted;
        const std::string advertiser = rewardedAdvertiser;
        log::info("Ads: rewarded video closed (completed: {}, advertiser: {})", completed, advertiser);
        auto cb = std::move(rewardedDone_);
        rewardedDone_ = nullptr;
        if (cb) runCallback("rewarded video", [&] { cb(completed, advertiser); });
    }
}

}  // namespace nh
