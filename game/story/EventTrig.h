#pragma once
// A one-shot trigger volume: anything entering runs OnEnter and switches the
// trigger's object off; the player leaving runs OnExit. The mesh that marks the
// volume in the scene is hidden when it starts.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

#include <string>

namespace game {

class EventTrig : public nh::Component {
public:
    nh::ActionList OnEnter;
    nh::ActionList OnExit;
    std::string tagPlayer = "Player";

    void onStart() override;
    void onTriggerEnter(nh::Component& otherCollider) override;
    void onTriggerExit(nh::Component& otherCollider) override;
};

}  // namespace game
