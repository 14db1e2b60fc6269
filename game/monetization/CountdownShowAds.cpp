// The two routines each create one real-time wait of their period and wait on
// it again after each action, so each period starts when the previous action was
// taken. They hold a handle to this component and end once it is gone; the jobs
// themselves end with this object (and so with its scene).
#include "game/monetization/CountdownShowAds.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/JobManager.h"
#include "game/core/GameController.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/GameConfig.h"
#include "game/screens/TextMessageControl.h"

namespace game {

namespace {

// The period of one routine from the live GameConfig; 0 (with one warning) when
// there is no configuration or the period is not positive, which would ask
// every frame.
float periodOf(int GameConfig::*field, const char* name) {
    GameConfig* config = GameConfig::instance.get();
    if (!config) {
        nh::log::warn("CountdownShowAds: no GameConfig is loaded; the {} countdown does not run", name);
        return 0.f;
    }
    const int seconds = config->*field;
    if (seconds <= 0) {
        nh::log::warn("CountdownShowAds: GameConfig gives the {} a period of {} s; that countdown does not run", name,
                      seconds);
        return 0.f;
    }
    return static_cast<float>(seconds);
}

}  // namespace

void CountdownShowAds::onStart() {
    adsManager = nh::Ref<AdsManager>(world().findFirst<AdsManager>());
    messageControl = nh::Ref<TextMessageControl>(world().findFirst<TextMessageControl>());
    // The current value comes at once: a start outside a pause resumes, which changes nothing.
    GameController::isPaused.subscribe(this, [this](const bool& paused) {
        if (paused)
            PauseCountDown();
        else
            ResumeCountDown();
    });
    StartCountDown();
}

void CountdownShowAds::StartCountDown() {
    if (StaticIndexOfJollock::modeGame != StaticIndexOfJollock::kGhost) return;
    if (!adsManager) nh::log::warn("CountdownShowAds on '{}': no AdsManager is loaded", object().name());
    if (!messageControl)
        nh::log::warn("CountdownShowAds on '{}': no TextMessageControl is loaded; no advert notice", object().name());
    startJob(UpdateTime());
    startJob(UpdateNotifyText());
}

void CountdownShowAds::startJob(nh::Routine routine) {
    auto job = nh::JobManager::make(std::move(routine));
    job->onPaused([] { nh::log::info("Job Paused"); });
    job->onResumed([] { nh::log::info("Job Resumed"); });
    job->start(object());
    // Started during a pause (a scene entered while paused): held like the others until the resume.
    if (GameController::isPaused.value()) job->pause();
    world().system<nh::JobManager>().add(std::move(job));
}

void CountdownShowAds::PauseCountDown() { world().system<nh::JobManager>().pauseAll(); }

void CountdownShowAds::ResumeCountDown() { world().system<nh::JobManager>().resumeAll(); }

void CountdownShowAds::CompleteMethod(bool completed, const std::string& advertiser) {
    nh::log::info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
}

nh::Routine CountdownShowAds::UpdateTime() {
    const nh::Ref<CountdownShowAds> self(this);
    const float period = periodOf(&GameConfig::timeCountDownShowAds, "advert");
    if (period <= 0.f) co_return;
    const nh::Wait wait = nh::Wait::realSeconds(period);
    for (;;) {
        co_yield wait;
        CountdownShowAds* me = self.get();
        if (!me) co_return;
        if (AdsManager* ads = me->adsManager.get()) ads->ShowAds();
        nh::log::info("my ads");
        me->world().system<nh::AdsPackage>().showRewardedVideo(
            [](bool completed, std::string advertiser) { CompleteMethod(completed, advertiser); });
    }
}

nh::Routine CountdownShowAds::UpdateNotifyText() {
    const nh::Ref<CountdownShowAds> self(this);
    const float period = periodOf(&GameConfig::timeCountShowNotify, "notice");
    if (period <= 0.f) co_return;
    const nh::Wait wait = nh::Wait::realSeconds(period);
    for (;;) {
        co_yield wait;
        CountdownShowAds* me = self.get();
        if (!me) co_return;
        if (TextMessageControl* screen = me->messageControl.get()) screen->ShowNotifyAds(5.f);
    }
}

}  // namespace game
