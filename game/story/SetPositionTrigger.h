#pragma once
// Moves the player who enters its volume to targetPos (keeping the rotation), with
// the player's light off for half a second of game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace game {

class SetPositionTrigger : public nh::Component {
public:
    static constexpr float kLightOffSeconds = 0.5f;
    nh::Ref<nh::SceneObject> targetPos;

    void onTriggerEnter(nh::Component& otherCollider) override;

private:
    static nh::Routine Move(nh::Ref<nh::SceneObject> player, nh::Ref<nh::SceneObject> target);
};

}  // namespace game
