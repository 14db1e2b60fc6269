#pragma once
// A powered device: a wall light switch.
#include "game/interactables/ElectricObject.h"

namespace game {

class LightSwitch : public ElectricObject {};

}  // namespace game
