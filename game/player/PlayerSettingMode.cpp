/*
 * Other modes leave the object's layer alone; ghost mode sets it to 0.
 */
#include "game/player/PlayerSettingMode.h"

#include "game/core/StaticIndexOfJollock.h"

namespace game {

void PlayerSettingMode::SetLayerMode() {
    if (StaticIndexOfJollock::modeGame == StaticIndexOfJollock::kGhost) object().setLayer(0);
}

}  // namespace game
