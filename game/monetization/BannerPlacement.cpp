/*
 * Both calls go straight to the ads package; no count of enabled components is kept, so the latest
 * call decides.
 */
#include "game/monetization/BannerPlacement.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/World.h"

namespace game {

void BannerPlacement::onEnable() {
    world().system<nh::AdsPackage>().showBanner(nh::BannerPosition::Top, nh::BannerType::Smart);
}

void BannerPlacement::onDisable() { world().system<nh::AdsPackage>().hideBanner(); }

}  // namespace game
