#include "game/story/CryingGirlPic.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/monetization/AnalyticsManager.h"

namespace game {

void CryingGirlPic::IncreaseCount() {
    ++tempCount;
    if (tempCount == kStepsToRelease) ReleaseSoul();
}

void CryingGirlPic::ReleaseSoul() {
    if (auto* r = picCry.get()) r->setEnabled(false);
    if (auto* r = releasePic.get()) r->setEnabled(true);
    for (auto& f : fires)
        if (f) f->setActive(true);
    release.invoke();
    // The reward is not tied to this object: it runs on even if the picture goes.
    nh::startShared(Reward(timeDelay, deactivateObj, activateObj));
    AnalyticsManager::SendEvent("DoneM1");
}

// Takes copies of what it needs, so it never touches the component after the wait.
nh::Routine CryingGirlPic::Reward(float delay, std::vector<nh::Ref<nh::SceneObject>> toDestroy,
                                  std::vector<nh::Ref<nh::SceneObject>> toActivate) {
    co_yield nh::Wait::gameSeconds(delay);
    for (auto& o : toDestroy)
        if (o) nh::world().destroy(*o);
    // An object in both lists is marked for destruction above; activating it does
    // not save it, it is freed at the end of the frame.
    for (auto& o : toActivate)
        if (o && !o->destroying()) o->setActive(true);
}

}  // namespace game
