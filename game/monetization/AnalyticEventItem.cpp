#include "game/monetization/AnalyticEventItem.h"

#include "engine/app/AnalyticsChannel.h"
#include "engine/core/SceneObject.h"

namespace game {

void AnalyticEventItem::onStart() { eventKey = object().name(); }

// No analytics service is connected: the pick-up goes to the engine's analytics
// channel only, under the item's name.
void AnalyticEventItem::OnSendEventKey() { nh::reportAnalytics(eventKey, {{"item", true}}); }

}  // namespace game
