/*
 * Adds a listener that captures nothing, so a click needs nothing from this component; without a
 * button, onStart does nothing.
 */
#include "game/screens/RateButton.h"

#include "engine/ui/Button.h"
#include "game/screens/CUtils.h"

namespace game {

void RateButton::onStart() {
    if (auto* b = getComponent<nh::Button>()) b->onClick.addListener([] { CUtils::OpenStore(); });
}

}  // namespace game
