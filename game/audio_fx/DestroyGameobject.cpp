/*
 * Hands the component's own object to the world for destruction.
 */
#include "game/audio_fx/DestroyGameobject.h"

#include "engine/core/World.h"

namespace game {

void DestroyGameobject::DestroyNow() { world().destroy(object()); }

}  // namespace game
