/*
 * Copies the application's version into the Text on the same object once, at start; without a Text
 * it does nothing.
 */
#include "game/screens/Version.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

void Version::onStart() {
    if (auto* t = getComponent<nh::Text>()) t->setText(world().system<nh::Application>().version());
}

}  // namespace game
