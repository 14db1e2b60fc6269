#include "game/monetization/AnalyticEventSender.h"

#include "engine/app/AnalyticsChannel.h"

namespace game {

// No analytics service is connected: the event goes to the engine's analytics
// channel only, under the object's key.
void AnalyticEventSender::OnSendEventKey() { nh::reportAnalytics(eventKey); }

}  // namespace game
