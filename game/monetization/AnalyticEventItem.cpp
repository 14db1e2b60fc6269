#include "game/monetization/AnalyticEventItem.h"

#include "engine/core/SceneObject.h"

namespace game {

void AnalyticEventItem::onStart() { eventKey = object().name(); }

// No analytics service is connected: reporting has no effect.
void AnalyticEventItem::OnSendEventKey() {}

}  // namespace game
