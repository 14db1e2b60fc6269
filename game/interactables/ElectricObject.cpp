/*
 * Switches a group of objects when the player interacts, provided power is on. At start it finds
 * the fuse box, subscribes to its power value and brings the targets in line with isOn. Interact
 * then tests power first and the item second before SwitchOnOff flips the targets.
 */
#include "game/interactables/ElectricObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/interactables/FuseController.h"
#include "game/inventory/InventoryManager.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void ElectricObject::onStart() {
    fuseController = nh::Ref<FuseController>(world().findFirst<FuseController>());
    Subcribe();
    for (const auto& t : tartgetObject)
        if (nh::SceneObject* o = t.get()) o->setActive(isOn);
}

void ElectricObject::Subcribe() {
    FuseController* box = fuseController.get();
    if (!box) {
        nh::log::warn("{} {}: no FuseController in the scene; it never gets power", typeName(), object().name());
        return;
    }
    // The callback only updates the mirror, so a change of power does not by itself switch the
    // targets.
    box->isHaveElectric.subscribe(this, [this](const bool& b) { isHaveElectric = b; });
}

void ElectricObject::Interact() {
    if (auto* src = getComponent<nh::AudioSource>(); src && switchSound) src->PlayOneShot(switchSound);
    if (!isHaveElectric) {
        TextMessageControl::Show(textMessage, 5.f);
    } else if (ID < 0) {
        if (!tartgetObject.empty()) SwitchOnOff();
    } else if (ID == InventoryManager::CurrentItemOrNone()) {
        // ID stays: every later switching needs the item current again.
        if (tartgetObject.empty()) return;
        SwitchOnOff();
        InventoryManager::SetRemovedItem(ID);
    } else {
        TextMessageControl::Show(textMessage2, 5.f);
    }
}

void ElectricObject::SwitchOnOff() {
    // The targets are set before the flag flips: from isOn false they become active, then isOn
    // turns true.
    for (const auto& t : tartgetObject)
        if (nh::SceneObject* o = t.get()) o->setActive(!isOn);
    isOn = !isOn;
}

}  // namespace game
