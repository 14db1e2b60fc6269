/*
 * Puts the difficulty mode of the run back to baby.
 */
#include "game/core/StaticIndexOfJollock.h"

namespace game {

void StaticIndexOfJollock::ResetStatics() { modeGame = kBaby; }

}  // namespace game
