/*
 * Calls a function once per frame through a small state machine that waits a frame between steps.
 * StartTick does not build that routine but hands the function to the world's frame-tick list.
 */
#include "game/core/Ulti.h"

#include "engine/core/World.h"

#include <stdexcept>

namespace game {

bool Ulti::EmulateUpdate::moveNext() {
    switch (step) {
        case 0:
            // The first step only waits, so func runs from the second step on.
            step = 1;
            currentWait = nh::Wait::frame();
            return true;
        case 1:
        case 2: {
            // If the host is gone or func throws, step stays -1 and every later call returns
            // false.
            step = -1;
            nh::Component* host = scr.get();
            if (!host || host->destroying()) return false;  // the host's object no longer exists
            if (host->object().activeInHierarchy() && host->enabled()) func();
            step = 2;
            currentWait = nh::Wait::frame();
            return true;
        }
        default:
            return false;
    }
}

void Ulti::EmulateUpdate::reset() { throw std::logic_error("the frame tick cannot be reset"); }

std::unique_ptr<Ulti::EmulateUpdate> Ulti::_EmulateUpdate(std::function<void()> func, nh::Component& scr) {
    return std::make_unique<EmulateUpdate>(std::move(func), scr);
}

void Ulti::StartTick(nh::Component& scr, std::function<void()> func) { scr.world().startFrameTick(scr, std::move(func)); }

}  // namespace game
