#pragma once
// The trigger volume at a portal's surface. While the player is inside, each frame
// checks whether they have crossed to the back of the surface (the side opposite
// this object's up direction); if so they are carried to the receiving portal,
// turned by 180 minus the angle between the two portals, once per entry.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PortalTeleporter : public nh::Component {
public:
    nh::Ref<nh::SceneObject> player;    // replaced at start by the scene's PlayerDie object
    nh::Ref<nh::SceneObject> reciever;
    bool playerIsOverlapping = false;
    nh::ActionList OnTransport;         // on every exit of the player

    void onStart() override;
    void onTriggerEnter(nh::Component& otherCollider) override;
    void onTriggerExit(nh::Component& otherCollider) override;
    void MyUpdate();
};

}  // namespace game
