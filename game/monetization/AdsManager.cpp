/*
 * Keeps no state: each call adds one info line.
 */
#include "game/monetization/AdsManager.h"

#include "engine/core/Log.h"

namespace game {

void AdsManager::ShowAds() { nh::log::info("Show ads"); }

}  // namespace game
