/*
 * Creation only stores the handle, replacing an earlier one; the ads package is first touched at
 * start.
 */
#include "game/monetization/AdsBootController.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/World.h"

namespace game {

void AdsBootController::onCreate() { instance = nh::Ref<AdsBootController>(this); }

void AdsBootController::onStart() { world().system<nh::AdsPackage>().initialize(); }

}  // namespace game
