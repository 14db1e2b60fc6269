// Registers this group's component types for scene files.
#include "game/GameTypes.h"

namespace game {

void registerAnalyticsTypes(nh::content::Registry& registry) {
    (void)registry;
}

}  // namespace game
