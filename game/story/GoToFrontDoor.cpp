/*
 * Resolves the target parameter to an object and calls its PlayerDie once per task start.
 */
#include "game/story/GoToFrontDoor.h"

#include "engine/bt/Params.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/player/PlayerDie.h"

namespace game {

void GoToFrontDoor::declare(nh::bt::Params& p) { p.require("target", target); }

void GoToFrontDoor::onStart() {
    nh::SceneObject* obj = target.get().get();
    // A null object and one without PlayerDie both end in the warning below.
    PlayerDie* die = obj ? obj->getComponent<PlayerDie>() : nullptr;
    if (!die) {
        nh::log::warn("GoToFrontDoor: the target has no PlayerDie");
        return;
    }
    die->OnDie();
}

}  // namespace game
