#pragma once
// A powered device: a television.
#include "game/interactables/ElectricObject.h"

namespace game {

class Tivi : public ElectricObject {};

}  // namespace game
