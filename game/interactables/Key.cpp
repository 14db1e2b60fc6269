#include "game/interactables/Key.h"

namespace game {

void Key::onStart() {}

}  // namespace game
