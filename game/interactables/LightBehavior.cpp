/*
 * Finds the scene's fuse box and switches a light and its sphere to match the box's isHaveElectric
 * value. onCreate does the lookups and onStart subscribes, so the box must exist by then.
 */
#include "game/interactables/LightBehavior.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/interactables/FuseController.h"

namespace game {

void LightBehavior::onCreate() {
    lightComponent = nh::Ref<nh::Light>(getComponent<nh::Light>());
    fuseController = nh::Ref<FuseController>(world().findFirst<FuseController>());
}

void LightBehavior::onStart() {
    // A second try, for a box that was not there yet when onCreate ran.
    if (!fuseController) fuseController = nh::Ref<FuseController>(world().findFirst<FuseController>());
    FuseController* box = fuseController.get();
    if (!box) {
        nh::log::warn("LightBehavior {}: no FuseController in the scene; the light stays as it is", object().name());
        return;
    }
    box->isHaveElectric.subscribe(this, [this](const bool& b) { apply(b); });
}

void LightBehavior::apply(bool powered) {
    if (nh::Light* l = lightComponent.get()) l->setEnabled(powered);
    if (nh::SceneObject* s = sphere.get()) s->setActive(powered);
}

}  // namespace game
