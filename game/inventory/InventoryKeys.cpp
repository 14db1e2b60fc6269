/*
 * Polls keys and wheel on each update and turns a choice into a click on the matching icon, so it
 * runs through the same listener as a tap. Icons collects the usable icons in child order, which
 * the number keys index and the steps walk. The mark is refreshed before the pause and freeze
 * checks, so it stays right while choosing is blocked.
 */
#include "game/inventory/InventoryKeys.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "game/core/GameActions.h"
#include "game/core/GameController.h"
#include "game/inventory/InventoryElement.h"
#include "game/inventory/InventoryManager.h"
#include "game/player/FirstPersonController.h"

namespace game {

namespace {
constexpr int kMaxIcons = 16;
const char* const kItemActions[] = {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5",
                                    "Item 6", "Item 7", "Item 8", "Item 9"};
}  // namespace

int InventoryKeys::Icons(InventoryElement** out, int max) const {
    int n = 0;
    for (nh::SceneObject* child : object().children()) {
        if (n >= max) break;
        // Hidden icons and those about to go take no place in the order, so the number keys close
        // the gap at once.
        if (!child->activeInHierarchy() || child->destroying()) continue;
        if (auto* e = child->getComponent<InventoryElement>()) out[n++] = e;
    }
    return n;
}

void InventoryKeys::Choose(InventoryElement& icon) {
    if (nh::Button* b = icon.buttonWidget()) b->click();
}

void InventoryKeys::ShowMarks(int current) {
    for (nh::SceneObject* child : object().children()) {
        const auto* e = child->getComponent<InventoryElement>();
        if (!e) continue;
        for (nh::SceneObject* mark : child->children())
            if (mark->name() == selectedMark) mark->setActive(e->Id() == current);
    }
}

void InventoryKeys::onUpdate() {
    InventoryElement* icons[kMaxIcons];
    const int count = Icons(icons, kMaxIcons);
    const int current = InventoryManager::CurrentItemOrNone();
    // The count is compared too, since an icon can be added or go while the current item stays the
    // same. It starts at -1, which no real count equals, so the first update refreshes the marks.
    if (current != marked_ || count != iconCount_) {
        ShowMarks(current);
        marked_ = current;
        iconCount_ = count;
    }
    if (count == 0 || GameController::isPaused.value()) return;
    // A frozen player (the keypad, a catch) is typing or watching, not choosing.
    if (!controller_) controller_ = world().findFirst<FirstPersonController>();
    if (const FirstPersonController* fpc = controller_.get(); fpc && !fpc->isActiveAndEnabled()) return;

    auto& bindings = world().system<nh::InputBindings>();
    // Number keys win over stepping: a press returns before the wheel is read.
    for (int n = 0; n < 9 && n < count; ++n)
        if (bindings.down(kItemActions[n])) return Choose(*icons[n]);

    const float wheel = world().system<nh::Input>().mouseWheel();
    int step = 0;
    if (wheel < 0.f || bindings.down(std::string(GameActions::NextItem))) step = 1;
    // Comes second, so when both directions arrive in one frame the step goes back.
    if (wheel > 0.f || bindings.down(std::string(GameActions::PreviousItem))) step = -1;
    if (step == 0) return;
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (icons[i]->Id() == current) at = i;
    // Adding count keeps the sum from going negative. With 4 icons, a step back from 0 gives (0 -
    // 1 + 4) % 4 = 3 and a step forward from 3 gives 4 % 4 = 0. If no icon has the current item, a
    // step forward takes the first icon and a step back the last.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    Choose(*icons[next]);
}

}  // namespace game
