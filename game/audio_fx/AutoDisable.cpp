/*
 * Schedules a delayed Disable at each enable, which switches the whole object off.
 */
#include "game/audio_fx/AutoDisable.h"

#include "engine/core/World.h"

namespace game {

void AutoDisable::onEnable() { world().delayedCalls().invoke(*this, "Disable", timeDelay, [this] { Disable(); }); }

void AutoDisable::Disable() { object().setActive(false); }

}  // namespace game
