#include "game/audio_fx/SetParent.h"

#include "engine/core/SceneObject.h"

namespace game {

// A parent below the object itself is refused by the engine with a warning.
void SetParent::onStart() { object().setParent(parent.get(), true); }

}  // namespace game
