#pragma once
// The level drawn from above: walls and furniture (the static colliders), the
// player's walkable area (outline of its navigation mesh), doors with their lock
// and the item or keypad that opens each, the things to use with their names,
// the code digits, hiding places, the clown's spawn slots, the player's start, the
// way out and, given a record, the bot's route with its numbered actions.
#include "app/autoplay/ActionLog.h"

#include <string>
#include <vector>

namespace nh::content {
class Registry;
}

namespace nh::autoplay {

// Loads the scene (seed 0), draws it and writes the PNG. False with `why` on failure.
bool drawLevelMap(const content::Registry& registry, const std::string& scene, const std::vector<ActionLine>& route,
                  const std::string& pngPath, std::string& why, int width = 1200, int height = 900);

}  // namespace nh::autoplay
