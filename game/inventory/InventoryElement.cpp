/*
 * Links an icon to the InventoryManager both ways: a click makes its item current, and a removed
 * item with its id destroys the icon. The button is wired on creation; the subscription waits for
 * start and is skipped if no manager has registered itself by then.
 */
#include "game/inventory/InventoryElement.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/inventory/InventoryManager.h"

namespace game {

void InventoryElement::onCreate() {
    if (!imageComponent) imageComponent = nh::Ref<nh::Image>(getComponent<nh::Image>());
    button = nh::Ref<nh::Button>(getComponent<nh::Button>());
    if (nh::Button* b = button.get()) {
        // The listener holds a Ref, not a bare this, and checks it on each click.
        nh::Ref<InventoryElement> self(this);
        // The icon's id at the time of the click.
        b->onClick.addListener([self] {
            InventoryElement* e = self.get();
            InventoryManager* inv = InventoryManager::Instance.get();
            if (e && inv) inv->ChangeCurrentItem(e->id);
        });
    }
}

void InventoryElement::onStart() {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) return;
    inv->RemovedItem.subscribe(this, [this](const int& x) {
        // The x >= 0 test keeps an icon whose id is still -1 from matching a removed item of -1.
        if (x >= 0 && x == id) world().destroy(object());
    });
}

void InventoryElement::SetImage(const nh::SpriteRef& sprite) {
    if (nh::Image* img = imageComponent.get()) img->sprite = sprite;
}

}  // namespace game
