/*
 * Forwards a scene call to the same report Lunetta sends, removing nothing.
 */
#include "game/story/OnSaveFriendSuccess.h"

#include "game/monetization/AnalyticsManager.h"

namespace game {

void OnSaveFriendSuccess::OnSaveLunetta() { AnalyticsManager::SaveLunetta(); }

}  // namespace game
