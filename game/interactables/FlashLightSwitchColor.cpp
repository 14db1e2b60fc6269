/*
 * Sets a light to one of two stored colours, or does nothing without a light.
 */
#include "game/interactables/FlashLightSwitchColor.h"

#include "engine/render/Light.h"

namespace game {

void FlashLightSwitchColor::onStart() {
    // A light assigned beforehand takes precedence.
    if (!light) light = nh::Ref<nh::Light>(getComponent<nh::Light>());
}

void FlashLightSwitchColor::SetRedColor() {
    if (nh::Light* l = light.get()) l->color = redColor;
}

void FlashLightSwitchColor::SetNormalColor() {
    if (nh::Light* l = light.get()) l->color = normalColor;
}

}  // namespace game
