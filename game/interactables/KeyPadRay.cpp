/*
 * Casts a ray on each tick, switches between two crosshairs and opens the aimed-at keypad on
 * Interact. rayCastedObj carries the last keypad hit from MyUpdate to DisableUI, so closing still
 * finds its canvas after the aim has moved away.
 */
#include "game/interactables/KeyPadRay.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/Physics.h"
#include "game/core/Ulti.h"
#include "game/interactables/CanvasInteract.h"
#include "game/player/FirstPersonController.h"

namespace game {

void KeyPadRay::onStart() { Ulti::StartTick(*this, [this] { MyUpdate(); }); }

void KeyPadRay::MyUpdate() {
    nh::RaycastHit hit;
    const nh::Transform& t = transform();
    // The mask limits what the ray can hit, so a keypad on a layer outside it counts as a miss and
    // brings the normal crosshair back.
    if (!nh::Physics::Raycast(t.position(), t.forward(), hit, static_cast<float>(rayLength), layerMaskInteract)) {
        if (nh::SceneObject* n = crosshairN.get()) n->setActive(true);
        if (nh::SceneObject* h = crosshairH.get()) h->setActive(false);
        return;
    }
    nh::SceneObject* target = hit.object;
    if (!target || !target->compareTag("KeyPad")) return;  // anything else: the crosshairs stay
    rayCastedObj = target;
    if (nh::SceneObject* n = crosshairN.get()) n->setActive(false);
    if (nh::SceneObject* h = crosshairH.get()) h->setActive(true);
    auto& input = world().system<nh::Input>();
    if (world().system<nh::InputBindings>().down("Interact")) {
        if (auto* canvas = target->getComponent<CanvasInteract>()) canvas->CanvasOn();
        if (FirstPersonController* fps = FPSController.get()) fps->setEnabled(false);
        // The on-screen buttons need a free, visible pointer. EnablePlayer below turns the
        // controller on again but does not touch the cursor.
        input.setCursorLockState(nh::CursorLockMode::None);
        input.setCursorVisible(true);
    }
}

void KeyPadRay::DisableUI() {
    if (nh::SceneObject* o = rayCastedObj.get())
        if (auto* canvas = o->getComponent<CanvasInteract>()) canvas->CanvasOff();
}

void KeyPadRay::EnablePlayer() {
    if (FirstPersonController* fps = FPSController.get()) fps->setEnabled(true);
}

}  // namespace game
