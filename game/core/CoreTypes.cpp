// Registers this folder's component types for scene files.
#include "game/GameTypes.h"

namespace game {

void registerCoreTypes(nh::content::Registry& registry) {
    (void)registry;
}

}  // namespace game
