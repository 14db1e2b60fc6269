/*
 * Drives the fade from a routine that works on the canvas and group onStart looked up and hid; the
 * canvas is enabled only after the delay, with alpha still at 0.
 */
#include "game/screens/DoneMissionCanvas.h"

#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void DoneMissionCanvas::onStart() {
    canvas = nh::Ref<nh::Canvas>(getComponent<nh::Canvas>());
    canvasGroup = nh::Ref<nh::CanvasGroup>(getComponent<nh::CanvasGroup>());
    if (auto* g = canvasGroup.get()) g->setAlpha(0.f);
    if (auto* c = canvas.get()) c->setEnabled(false);
}

void DoneMissionCanvas::Fade() { nh::startShared(FadeIn(), this); }

nh::Routine DoneMissionCanvas::FadeIn() {
    co_yield nh::Wait::gameSeconds(kDelay);
    if (auto* c = canvas.get()) c->setEnabled(true);
    float t = 0.f;
    while (t < fadeTime) {
        t += world().time().deltaTime();
        if (auto* g = canvasGroup.get()) g->setAlpha(t / fadeTime);
        co_yield nh::Wait::frame();
    }
    // The last step can overshoot, as 2.1 / 2 = 1.05, so the end value is set exactly; a fadeTime
    // of 0 skips the loop and lands here at once.
    if (auto* g = canvasGroup.get()) g->setAlpha(1.f);
}

}  // namespace game
