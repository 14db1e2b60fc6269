/*
 * Hides the panel's canvas at start and turns a click on the close button into
 * GameController::ResumeGame; the canvas itself is not touched on closing.
 */
#include "game/screens/CanvasSetting.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameController.h"

namespace game {

void CanvasSetting::onStart() {
    settingCanvas = nh::Ref<nh::Canvas>(getComponent<nh::Canvas>());
    if (auto* c = settingCanvas.get()) c->setEnabled(false);
    // Looked up once, so with no controller present at start a later close only logs the warning.
    gameController = nh::Ref<GameController>(world().findFirst<GameController>());
    if (auto* b = closebutton.get()) b->onClick.addListener([self = nh::Ref<CanvasSetting>(this)] {
        if (self) self->CloseSetting();
    });
}

void CanvasSetting::CloseSetting() {
    if (auto* gc = gameController.get()) gc->ResumeGame();
    else nh::log::warn("CanvasSetting: no GameController to resume");
}

}  // namespace game
