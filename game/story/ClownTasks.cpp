/*
 * Adds three task types to one global registry under the names given here.
 */
#include "game/story/ClownTasks.h"

#include "engine/bt/TaskRegistry.h"
#include "game/story/CheckHeightTarget.h"
#include "game/story/CheckStateTarget.h"
#include "game/story/GoToFrontDoor.h"

namespace game {

void registerClownTasks() {
    // The initialiser of a function-local static runs once, so later calls skip the adds.
    static const bool done = [] {
        auto& r = nh::bt::TaskRegistry::global();
        r.add<CheckHeightTarget>("CheckHeightTarget");
        r.add<CheckStateTarget>("CheckStateTarget");
        r.add<GoToFrontDoor>("GoToFrontDoor");
        return true;
    }();
    (void)done;
}

}  // namespace game
