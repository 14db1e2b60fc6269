/*
 * Disables the animator at start and lets a routine enable it after a random wait.
 */
#include "game/story/RandomActivateAnim.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/routines/RoutineScheduler.h"

namespace game {

void RandomActivateAnim::onStart() {
    animator = nh::Ref<nh::Animator>(getComponent<nh::Animator>());
    if (auto* a = animator.get()) a->setEnabled(false);
    timeDelay = world().random().range(0.f, maxTime);
    nh::startShared(EnableLater(animator, timeDelay));
}

// Static, with a copied reference that is checked after the wait because the animator may be gone
// by then.
nh::Routine RandomActivateAnim::EnableLater(nh::Ref<nh::Animator> anim, float delay) {
    co_yield nh::Wait::gameSeconds(delay);
    if (auto* a = anim.get()) a->setEnabled(true);
}

}  // namespace game
