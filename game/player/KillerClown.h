#pragma once
// Marks the active clown object: the death sequence turns the player's view to the
// first active object that carries it.
#include "engine/core/Component.h"

namespace game {

class KillerClown : public nh::Component {};

}  // namespace game
