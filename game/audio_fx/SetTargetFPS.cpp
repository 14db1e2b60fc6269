/*
 * Passes targetFps on once; changing the field later does nothing by itself.
 */
#include "game/audio_fx/SetTargetFPS.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace game {

void SetTargetFPS::onCreate() { world().system<nh::Application>().setTargetFrameRate(targetFps); }

}  // namespace game
