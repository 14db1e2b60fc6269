#pragma once
// The jump bob: after a landing the camera dips by BobAmount and comes back, over
// twice BobDuration, one step per physics step.
#include "engine/routines/Routine.h"

namespace game {

class LerpControlledBob {
public:
    float BobDuration = 0.2f;
    float BobAmount = 0.1f;

    float Offset() const { return m_Offset; }
    nh::Routine DoBobCycle();

    float m_Offset = 0.f;
};

}  // namespace game
