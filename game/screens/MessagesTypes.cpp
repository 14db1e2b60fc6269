// Registers this group's component types for scene files.
#include "game/GameTypes.h"

namespace game {

void registerMessagesTypes(nh::content::Registry& registry) {
    (void)registry;
}

}  // namespace game
