/*
 * Ramps m_Offset up and back down in two loops, each yielding until the next physics step.
 */
#include "game/player/LerpControlledBob.h"

#include "engine/core/World.h"
#include "engine/math/Vectors.h"

namespace game {

nh::Routine LerpControlledBob::DoBobCycle() {
    const float step = nh::world().time().fixedDeltaTime();
    float t = 0.f;
    while (t < BobDuration) {
        m_Offset = nh::math::lerp(0.f, BobAmount, t / BobDuration);
        t += step;
        co_yield nh::Wait::fixedStep();
    }
    t = 0.f;
    while (t < BobDuration) {
        m_Offset = nh::math::lerp(BobAmount, 0.f, t / BobDuration);
        t += step;
        co_yield nh::Wait::fixedStep();
    }
    // The loop ends short of zero, so the rest position is set exactly.
    m_Offset = 0.f;
}

}  // namespace game
