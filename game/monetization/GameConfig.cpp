/*
 * Creation replaces the shared handle, through which CountdownShowAds reads its periods.
 */
#include "game/monetization/GameConfig.h"

namespace game {

void GameConfig::onCreate() { instance = nh::Ref<GameConfig>(this); }

}  // namespace game
