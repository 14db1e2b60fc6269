#include "game/interactables/FuseController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/interactables/InventoryController_Fuse.h"

namespace game {

bool* FuseController::slot(int k) {
    switch (k) {
        case 1: return &fuse1Bool;
        case 2: return &fuse2Bool;
        case 3: return &fuse3Bool;
        default: return &fuse4Bool;
    }
}

nh::SceneObject* FuseController::fuseObject(int k) const {
    const nh::Ref<nh::SceneObject>* objs[] = {&fuseObject1, &fuseObject2, &fuseObject3, &fuseObject4};
    return objs[k - 1]->get();
}

nh::SceneObject* FuseController::lamp(int k) const {
    const nh::Ref<nh::SceneObject>* objs[] = {&light1, &light2, &light3, &light4};
    return objs[k - 1]->get();
}

InventoryController_Fuse* FuseController::counter() const { return fuseInv.get(); }

// A filled slot shows its fuse and a green lamp.
void FuseController::fillLook(int k) {
    if (nh::SceneObject* l = lamp(k))
        if (auto* r = l->getComponent<nh::Renderer>()) r->setMaterial(greenButton);
    if (nh::SceneObject* f = fuseObject(k)) f->setActive(true);
}

void FuseController::onStart() {
    // Slots filled in the scene count toward the four, but power is checked only
    // after a fuse is put in.
    for (int k = 1; k <= 4; ++k)
        if (*slot(k)) fillLook(k);
    fuseInv = nh::Ref<InventoryController_Fuse>(InventoryController_Fuse::FindInScene(world()));
}

void FuseController::CheckFuseBox() {
    InventoryController_Fuse* inv = fuseInv.get();
    if (!inv) {
        // Without the counter no fuse can be put in; the try is like one without a fuse.
        nh::log::warn("FuseController {}: no object tagged \"FuseInventory\" with an InventoryController_Fuse; "
                      "fuses cannot be counted",
                      object().name());
    }
    const int fuses = inv ? inv->inventoryFuses : 0;
    if (fuses <= 0 && !powerOn) AudioManager_Fuse::PlayNamed("ZapSFX");
    if (fuses < 1) return;
    int k = 1;
    while (k <= 4 && *slot(k)) ++k;
    if (k > 4) return;  // every slot full: the fuse stays counted
    if (nh::SceneObject* f = fuseObject(k)) f->setActive(true);
    if (nh::SceneObject* l = lamp(k))
        if (auto* r = l->getComponent<nh::Renderer>()) r->setMaterial(greenButton);
    inv->inventoryFuses -= 1;
    *slot(k) = true;
    AudioManager_Fuse::PlayNamed("ZapSFX");
    FusesEngaged();
}

void FuseController::FusesEngaged() {
    if (fuse1Bool && fuse2Bool && fuse3Bool && fuse4Bool) {
        powerOn = true;
        if (auto* src = getComponent<nh::AudioSource>()) src->Play();
        PoweredUp();
    }
}

// The lights and devices that listen run inside this call, in subscription order.
void FuseController::PoweredUp() { isHaveElectric = true; }

}  // namespace game
