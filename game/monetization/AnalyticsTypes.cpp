// Registers the analytics facade and event senders for scene files.
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/monetization/AnalyticEventItem.h"
#include "game/monetization/AnalyticEventSender.h"
#include "game/monetization/AnalyticsManager.h"

namespace game {

// The strings are the names scene files use, so they must stay as they are even if a C++ member is
// renamed.
void registerAnalyticsTypes(nh::content::Registry& registry) {
    using nh::content::ArgKind;
    using nh::content::FieldFlags;
    // The countdown routine writes both counters while the component lives. The reporting
    // operations are static, so each lambda ignores the component it is given; only SendEvent uses
    // its argument, as the event name. The method "AdultMOde" reports the event "AdultMode", so
    // the two spellings are not interchangeable.
    registry.component<AnalyticsManager>("AnalyticsManager")
        .field("currCountdownValue", &AnalyticsManager::currCountdownValue, FieldFlags::RuntimeOnly)
        .field("minutePlayed", &AnalyticsManager::minutePlayed, FieldFlags::RuntimeOnly)
        .method("SendEvent", ArgKind::String,
                [](AnalyticsManager&, const nh::Value& v) { AnalyticsManager::SendEvent(v.asString()); })
        .method("GhostMode", ArgKind::None, [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::GhostMode(); })
        .method("BabyMode", ArgKind::None, [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::BabyMode(); })
        .method("AdultMOde", ArgKind::None, [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::AdultMOde(); })
        .method("NightMareMode", ArgKind::None,
                [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::NightMareMode(); })
        .method("DieEvent", ArgKind::None, [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::DieEvent(); })
        .method("SaveLunetta", ArgKind::None,
                [](AnalyticsManager&, const nh::Value&) { AnalyticsManager::SaveLunetta(); });
    // A key set in a scene holds for a plain sender; an AnalyticEventItem overwrites it with its
    // object's name in onStart.
    registry.component<AnalyticEventSender>("AnalyticEventSender")
        .field("eventKey", &AnalyticEventSender::eventKey)
        .method("OnSendEventKey", &AnalyticEventSender::OnSendEventKey);
    // OnSendEventKey is virtual, so the base's method pointer runs the item's override when called
    // on an item.
    registry.component<AnalyticEventItem>("AnalyticEventItem").base<AnalyticEventSender>();
}

}  // namespace game
