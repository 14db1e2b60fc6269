/*
 * Works out late in each frame whether the mouse should turn the view, and calls the input system
 * only when the answer differs from captured_, the state last applied. Disabling the component
 * gives the cursor back.
 */
#include "game/player/CursorCapture.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerDie.h"
#include "game/screens/CanvasDialog.h"

namespace game {

void CursorCapture::onStart() {
    controller_ = getComponent<FirstPersonController>();
    if (!controller_) controller_ = world().findFirst<FirstPersonController>();
    playerDie_ = world().findFirst<PlayerDie>();
}

bool CursorCapture::Shown(const nh::SceneObject& screen) {
    if (!screen.activeInHierarchy()) return false;
    if (const auto* canvas = screen.getComponent<nh::Canvas>(); canvas && !canvas->enabled()) return false;
    // A nearly finished fade counts as hidden: alpha 0.005 is hidden, 0.02 is shown.
    if (const auto* group = screen.getComponent<nh::CanvasGroup>(); group && group->alpha() <= 0.01f) return false;
    return true;
}

void CursorCapture::onLateUpdate() {
    const FirstPersonController* fpc = controller_.get();
    const PlayerDie* die = playerDie_.get();
    // Without a controller the cursor stays free, while a missing PlayerDie blocks nothing. A
    // disabled controller frees it too.
    bool capture = fpc && fpc->isActiveAndEnabled() && !GameController::isPaused.value() &&
                   CanvasDialog::Running == 0 && !(die && die->Caught());
    // The first shown screen settles the answer; empty handles are skipped.
    for (auto& s : screens)
        if (capture)
            if (const nh::SceneObject* o = s.get(); o && Shown(*o)) capture = false;
    if (capture != captured_) Apply(capture);
}

void CursorCapture::onDisable() {
    // A cursor this component has not captured is left alone.
    if (captured_) Apply(false);
}

void CursorCapture::Apply(bool captured) {
    captured_ = captured;
    nh::Input& input = world().system<nh::Input>();
    input.setCursorLockState(captured ? nh::CursorLockMode::Locked : nh::CursorLockMode::None);
    input.setCursorVisible(!captured);
}

}  // namespace game
