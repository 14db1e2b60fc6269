#include "game/screens/CanvasLoading.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fade.h"
#include "engine/ui/Image.h"

namespace game {

void CanvasLoading::setCanvas(bool on) {
    if (auto* c = getComponent<nh::Canvas>()) c->setEnabled(on);
}

// A fade still running from an earlier call is stopped, so two fades never fight
// over the panel and a stale completion cannot hide the canvas of a newer one.
void CanvasLoading::TransitionOut() {
    fade_.kill();
    world().delayedCalls().cancel(*this, "Transition");
    setCanvas(true);
    if (nh::Image* panel = loadingPanel.get()) panel->color = black;
    world().delayedCalls().invoke(*this, "Transition", kHoldSeconds, [this] { Transition(); });
}

void CanvasLoading::Transition() {
    nh::Image* panel = loadingPanel.get();
    if (!panel) {
        setCanvas(false);
        return;
    }
    fade_ = nh::ui::fadeAlpha(*panel, 0.f, kFadeSeconds);
    fade_.onComplete([self = nh::Ref<CanvasLoading>(this)] {
        if (self) self->setCanvas(false);
    });
}

void CanvasLoading::TransitionIn(std::function<void()> callback) {
    fade_.kill();
    world().delayedCalls().cancel(*this, "Transition");
    setCanvas(true);
    nh::Image* panel = loadingPanel.get();
    if (!panel) {
        if (callback) callback();
        return;
    }
    panel->color = white;
    fade_ = nh::ui::fadeAlpha(*panel, 1.f, kFadeSeconds);
    fade_.onComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

}  // namespace game
