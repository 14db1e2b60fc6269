/*
 * Holds only while the shared player state is Normal; any other state fails the condition.
 */
#include "game/story/CheckStateTarget.h"

#include "game/core/GameController.h"

namespace game {

bool CheckStateTarget::check() { return GameController::playerState.value() == PlayerState::Normal; }

}  // namespace game
