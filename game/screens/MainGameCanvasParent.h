#pragma once
// Marks the parent object of the game's interface; its animator takes "In" (hide)
// and "Out" (show again) around a dialog over the level.
#include "engine/core/Component.h"

namespace game {

class MainGameCanvasParent : public nh::Component {};

}  // namespace game
