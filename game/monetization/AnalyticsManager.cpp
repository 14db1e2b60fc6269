#include "game/monetization/AnalyticsManager.h"

#include "engine/app/AnalyticsChannel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"

namespace game {

void AnalyticsManager::onStart() {
    // Not guarded by this component: the counter runs on after its scene unloads.
    nh::startShared(StartCountdown(300.f));
}

nh::Routine AnalyticsManager::StartCountdown(float countdownValue) {
    return countdown(nh::Ref<AnalyticsManager>(this), countdownValue, minutePlayed);
}

// The routine holds a handle, never `this`: while the component lives its fields
// carry the count; once its scene is gone the chain goes on with the count it
// kept, so it never touches a freed component and still logs every period. Each
// period after the first is 300 s and begins in the step that ends the one before.
nh::Routine AnalyticsManager::countdown(nh::Ref<AnalyticsManager> self, float countdownValue, int minutes) {
    const nh::Wait second = nh::Wait::realSeconds(1.f);  // reused for every second of the period
    for (float period = countdownValue;; period = 300.f) {
        float left = period;
        if (auto* s = self.get()) s->currCountdownValue = left;
        while (left > 0.f) {
            co_yield second;
            left -= 1.f;
            if (auto* s = self.get()) s->currCountdownValue = left;
        }
        if (auto* s = self.get()) minutes = s->minutePlayed;
        minutes += 5;
        if (auto* s = self.get()) s->minutePlayed = minutes;
        nh::log::info("minutePlayed: {}", minutes);
    }
}

// No service is connected: each event goes only to the engine's analytics
// channel, which passes it to whoever observes it (nobody while playing).
void AnalyticsManager::SendEvent(const std::string& eventName) { nh::reportAnalytics(eventName); }
void AnalyticsManager::GhostMode() { nh::reportAnalytics("GhostMode", {{"mode", 0}}); }
void AnalyticsManager::BabyMode() { nh::reportAnalytics("BabyMode", {{"mode", 1}}); }
void AnalyticsManager::AdultMOde() { nh::reportAnalytics("AdultMode", {{"mode", 2}}); }
void AnalyticsManager::NightMareMode() { nh::reportAnalytics("NightmareMode", {{"mode", 3}}); }
void AnalyticsManager::DieEvent() { nh::reportAnalytics("Die"); }
void AnalyticsManager::SaveLunetta() { nh::reportAnalytics("SaveLunetta"); }

}  // namespace game
