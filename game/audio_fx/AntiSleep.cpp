/*
 * Requests the never-sleep timeout once at start and passes garbage collection requests to the
 * Application system.
 */
#include "game/audio_fx/AntiSleep.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace game {

void AntiSleep::onStart() { world().system<nh::Application>().setSleepTimeout(nh::AppServices::kNeverSleep); }

void AntiSleep::CollectGC() { world().system<nh::Application>().collectGarbage(); }

}  // namespace game
