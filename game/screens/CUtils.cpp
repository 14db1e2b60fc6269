/*
 * Passes the store page constant to the application service and returns its answer unchanged.
 */
#include "game/screens/CUtils.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/screens/BuildSettings.h"

namespace game {

bool CUtils::OpenStore() { return nh::world().system<nh::Application>().openUrl(build::kStorePageUrl); }

}  // namespace game
