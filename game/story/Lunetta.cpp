/*
 * Reports the rescue, then schedules its own object's destruction.
 */
#include "game/story/Lunetta.h"

#include "engine/core/World.h"
#include "game/monetization/AnalyticsManager.h"

namespace game {

void Lunetta::DestroyLunetta() {
    AnalyticsManager::SaveLunetta();
    // DestroyNow is reached through this delayed call, kDestroyDelay seconds on.
    world().delayedCalls().invoke(*this, "DestroyNow", kDestroyDelay, [this] { DestroyNow(); });
}

void Lunetta::DestroyNow() { world().destroy(object()); }

}  // namespace game
