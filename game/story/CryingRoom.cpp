/*
 * Hands its own object, and so itself, to the world's destroy.
 */
#include "game/story/CryingRoom.h"

#include "engine/core/World.h"

namespace game {

void CryingRoom::DestroyCryingRoom() { world().destroy(object()); }

}  // namespace game
