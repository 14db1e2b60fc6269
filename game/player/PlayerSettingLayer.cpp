/*
 * Follows the shared player state: hiding puts the object on layer 0, every other state on layer
 * 9.
 */
#include "game/player/PlayerSettingLayer.h"

#include "game/core/GameController.h"

namespace game {

void PlayerSettingLayer::onStart() {
    GameController::playerState.subscribe(this, [this](PlayerState s) { Set(s); });
}

void PlayerSettingLayer::Set(PlayerState x) {
    object().setLayer(x == PlayerState::Hiding ? kNothingLayer : kTargetLayer);
}

}  // namespace game
