/*
 * Polls the player's situation once per frame in the late update and touches a widget only when
 * the value that drives it has changed. The previous values are kept in members, and first_ forces
 * one full pass so the widgets match the state from the start. Fading goes through SetShown, while
 * the fuse counter's object is switched on and off directly.
 */
#include "game/player/GameScreenHud.h"

#include "engine/core/World.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/player/PlayerDie.h"
#include "game/screens/CanvasDialog.h"

#include <fmt/format.h>

namespace game {

void GameScreenHud::onStart() {
    playerDie_ = world().findFirst<PlayerDie>();
    first_ = true;
}

void GameScreenHud::SetShown(nh::SceneObject& object, bool shown) {
    // A group rather than deactivation: the screen's own code shows and hides these
    // objects too, and a faded group keeps both choices apart.
    nh::CanvasGroup* group = object.getComponent<nh::CanvasGroup>();
    // The group is added on first use, so scene objects need not carry one beforehand.
    if (!group) group = &object.addComponent<nh::CanvasGroup>();
    group->setAlpha(shown ? 1.f : 0.f);
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

void GameScreenHud::onLateUpdate() {
    const PlayerDie* die = playerDie_.get();
    const bool caught = die && die->Caught();
    const bool dialog = CanvasDialog::Running > 0;
    const bool hiding = GameController::playerState.value() == PlayerState::Hiding;

    const bool controlsHidden = caught || dialog || hiding;
    // The two flags are compared separately. A dialog that opens while the player hides leaves
    // controlsHidden true, so the controls are not rewritten, but hideHidden flips and the hide
    // button fades.
    if (first_ || controlsHidden != controlsHidden_) {
        for (auto& c : controls)
            if (nh::SceneObject* o = c.get()) SetShown(*o, !controlsHidden);
        controlsHidden_ = controlsHidden;
    }
    const bool hideHidden = caught || dialog;
    nh::SceneObject* hide = hideButton.get();
    if (hide && (first_ || hideHidden != hideHidden_)) SetShown(*hide, !hideHidden);
    hideHidden_ = hideHidden;
    if (hide && (first_ || hiding != hiding_)) {
        const std::string& label = hiding ? leaveLabel : hideLabel;
        if (auto* shortcut = hide->getComponent<nh::ButtonShortcut>()) shortcut->setLabel(label);
        else if (auto* text = hide->getComponent<nh::Text>()) text->setText(label);
    }
    hiding_ = hiding;

    // With no fuse inventory in the scene the count is 0, which keeps the counter switched off.
    const InventoryController_Fuse* counter = InventoryController_Fuse::FindInScene(world());
    const int fuses = counter ? counter->inventoryFuses : 0;
    if (nh::Text* t = fuseCounter.get(); t && (first_ || fuses != fuses_)) {
        t->object().setActive(fuses > 0);
        if (fuses > 0) t->setText(fmt::format("Fuses {}/{}", fuses, fuseTotal));
    }
    fuses_ = fuses;
    first_ = false;
}

}  // namespace game
