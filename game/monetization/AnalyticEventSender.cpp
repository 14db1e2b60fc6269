#include "game/monetization/AnalyticEventSender.h"

namespace game {

// No analytics service is connected: reporting has no effect.
void AnalyticEventSender::OnSendEventKey() {}

}  // namespace game
