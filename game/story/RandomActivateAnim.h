#pragma once
// Starts its animation after a random delay (0..maxTime of game time), so a group
// of such objects moves at scattered moments.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace nh {
class Animator;
}

namespace game {

class RandomActivateAnim : public nh::Component {
public:
    float maxTime = 0.f;
    float timeDelay = 0.f;
    nh::Ref<nh::Animator> animator;  // its own, found when it starts

    void onStart() override;

private:
    static nh::Routine EnableLater(nh::Ref<nh::Animator> anim, float delay);
};

}  // namespace game
