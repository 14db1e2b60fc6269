/*
 * Asks the Screen system for its size on each call, so no copy goes stale.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/input/Screen.h"

namespace nh {

int RenderSettings::screenWidth() const { return world_->system<Screen>().width(); }
int RenderSettings::screenHeight() const { return world_->system<Screen>().height(); }

}  // namespace nh
