/*
 * Casts a ray along the object's forward axis on each tick and acts on the tag of what it hits.
 * With the key down, a fuse is reported to the inventory found at start and then deactivated,
 * while a fuse box is asked to check itself. Either one turns the crosshair red, and
 * isCrosshairActive remembers this until a ray that hits nothing turns it white.
 */
#include "game/interactables/RaycastManager_Fuse.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/Physics.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/core/Ulti.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InventoryController_Fuse.h"

namespace game {

void RaycastManager_Fuse::onStart() {
    fuseInv = nh::Ref<InventoryController_Fuse>(InventoryController_Fuse::FindInScene(world()));
    Ulti::StartTick(*this, [this] { MyUpdate(); });
}

void RaycastManager_Fuse::MyUpdate() {
    nh::RaycastHit hit;
    const nh::Transform& t = transform();
    if (nh::Physics::Raycast(t.position(), t.forward(), hit, static_cast<float>(rayLength), layerMaskInteract)) {
        // This return leaves the crosshair as it is; a later tick updates it.
        nh::SceneObject* target = hit.object;
        // A fuse the Use button took this frame (the same key clicks it) is gone already.
        if (!target || target->destroying()) return;
        const bool keyDown = world().system<nh::InputBindings>().down("Interact");
        if (target->compareTag("Fuse")) {
            raycasted_obj = target;
            CrosshairActive();
            isCrosshairActive = true;
            if (keyDown) {
                if (InventoryController_Fuse* inv = fuseInv.get()) {
                    inv->UpdateFuseUI();
                    AudioManager_Fuse::PlayNamed("PickupSFX");
                    // Deactivated, not destroyed, and only after the inventory was found and told,
                    // so a fuse cannot vanish without being handed over.
                    target->setActive(false);
                } else {
                    // Taking it would lose it: the fuse stays where it is.
                    nh::log::warn("RaycastManager_Fuse {}: no object tagged \"FuseInventory\" with an "
                                  "InventoryController_Fuse; the fuse is not taken",
                                  object().name());
                }
            }
        }
        if (target->compareTag("FuseBox")) {
            raycasted_obj = target;
            CrosshairActive();
            isCrosshairActive = true;
            if (keyDown)
                if (auto* box = target->getComponent<FuseController>()) box->CheckFuseBox();
        }
    } else if (isCrosshairActive) {
        // The flag limits the reset to the first miss after a fuse or box was aimed at; further
        // misses leave the image's colour alone.
        CrosshairNormal();
        isCrosshairActive = false;
    }
}

void RaycastManager_Fuse::CrosshairActive() {
    // Changes the colour only; MyUpdate keeps the flag. Without a crosshair image the puzzle still
    // works.
    if (nh::Image* img = uiCrosshair.get()) img->color = nh::colors::red;
}

void RaycastManager_Fuse::CrosshairNormal() {
    if (nh::Image* img = uiCrosshair.get()) img->color = nh::colors::white;
}

}  // namespace game
