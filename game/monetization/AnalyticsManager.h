#pragma once
// The analytics facade. No analytics service is connected: every reporting
// operation hands its event to the engine's analytics channel
// (engine/app/AnalyticsChannel.h) and returns; with no observer of the channel
// it leaves no trace. The one active part is the
// play-time counter, which logs "minutePlayed: <n>" every 300 s of real time
// (also while paused) on the shared routine runner, independent of this object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <string>

namespace game {

class AnalyticsManager : public nh::Component {
public:
    float currCountdownValue = 0.f;  // seconds left in the current period
    int minutePlayed = 0;            // minutes counted by this component, in steps of 5

    void onStart() override;

    // One play-time period of `countdownValue` seconds; not running until started.
    nh::Routine StartCountdown(float countdownValue = 300.f);

    // Reporting operations. The events: SendEvent's name; "GhostMode", "BabyMode",
    // "AdultMode", "NightmareMode" with {"mode": 0..3}; "Die"; "SaveLunetta".
    static void SendEvent(const std::string& eventName);
    static void GhostMode();
    static void BabyMode();
    static void AdultMOde();
    static void NightMareMode();
    static void DieEvent();
    static void SaveLunetta();

private:
    static nh::Routine countdown(nh::Ref<AnalyticsManager> self, float countdownValue, int minutes);
};

}  // namespace game
