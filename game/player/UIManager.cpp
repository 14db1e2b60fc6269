#include "game/player/UIManager.h"

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/player/HidingObject.h"
#include "game/player/IInteractable.h"
#include "game/player/PlayerInteract.h"

namespace game {

void UIManager::onCreate() {
    if (nh::Image* img = transition.get()) img->color = nh::colors::black;
    gameController = world().findFirst<GameController>();
    playerInteract = world().findFirst<PlayerInteract>();
}

void UIManager::onStart() {
    // What comes later in the scene than this screen was not there when it was created.
    if (!gameController) gameController = world().findFirst<GameController>();
    if (!playerInteract) playerInteract = world().findFirst<PlayerInteract>();

    HidingObject::hideable.subscribe(this, [this](bool v) { SetActiveButton(hideButton, v); });

    // The buttons may outlive this screen: each handler checks that it still exists.
    const nh::Ref<UIManager> self(this);
    if (nh::Button* b = interactButton.get())
        b->onClick.addListener([self] { if (UIManager* m = self.get()) m->OnInteract(); });
    if (nh::Button* b = hideButton.get())
        b->onClick.addListener([self] { if (UIManager* m = self.get()) m->OnClickHideBUtton(); });
    if (nh::Button* b = settingButton.get())
        b->onClick.addListener([self] { if (UIManager* m = self.get()) m->OnClickSettingBUtton(); });
}

void UIManager::ShowTextName(const std::string& name) {
    if (nh::Text* t = nameObjectText.get()) t->setText(name);
}

void UIManager::SetActiveInteractButton(bool x) { SetActiveButton(interactButton, x); }

void UIManager::SetActiveButton(const nh::Ref<nh::Button>& button, bool x) {
    if (nh::Button* b = button.get()) b->object().setActive(x);
}

void UIManager::OnInteract() {
    PlayerInteract* pi = playerInteract.get();
    if (!pi) return;
    // An object destroyed since the last ray (an item just picked up) counts as no focus.
    nh::SceneObject* focused = pi->interactObject.value().get();
    if (!focused || focused->destroying()) return;
    if (IInteractable* role = focused->getComponent<IInteractable>()) role->Interact();
}

void UIManager::OnClickHideBUtton() {
    if (GameController* gc = gameController.get()) gc->SwichState();
}

void UIManager::OnClickSettingBUtton() {
    if (GameController* gc = gameController.get()) gc->PauseGame();
}

}  // namespace game
