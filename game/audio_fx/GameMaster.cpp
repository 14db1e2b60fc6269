/*
 * While instance refers to another component, a newcomer destroys its own object; otherwise it
 * registers and is kept.
 */
#include "game/audio_fx/GameMaster.h"

#include "engine/core/World.h"

namespace game {

void GameMaster::onCreate() {
    GameMaster* live = instance.get();
    if (!live) {
        instance = nh::Ref<GameMaster>(this);
        world().keepAcrossLoads(object());
    } else if (live != this) {
        world().destroy(object());
    }
}

}  // namespace game
