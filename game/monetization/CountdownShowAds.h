#pragma once
// The advert countdown of a game scene, in the ghost mode only: two jobs on the
// job manager, one asking for a rewarded video every GameConfig
// timeCountDownShowAds seconds, one showing the advert notice every
// timeCountShowNotify seconds, both in real time. Pausing the game pauses the
// jobs; a period that ends during a pause has its action on the first frame
// after the resume, and the next period counts from then.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <string>

namespace game {

class AdsManager;
class TextMessageControl;

class CountdownShowAds : public nh::Component {
public:
    nh::Ref<AdsManager> adsManager;               // looked up when it starts
    nh::Ref<TextMessageControl> messageControl;   // looked up when it starts
    std::string message = " An Ad will be displayed in a few seconds";  // the notice's wording; not passed on

    void onStart() override;

    // Pause / resume every job of the job manager (the paused flag's handler).
    void PauseCountDown();
    void ResumeCountDown();
    // Starts the two jobs in the ghost mode; in any other mode nothing.
    void StartCountDown();

private:
    // The rewarded video's completion callback: one log line, nothing else.
    static void CompleteMethod(bool completed, const std::string& advertiser);
    nh::Routine UpdateTime();
    nh::Routine UpdateNotifyText();
    void startJob(nh::Routine routine);
};

}  // namespace game
