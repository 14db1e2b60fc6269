#pragma once
// A camera at the far portal that mirrors the player's view: it stands at the same
// offset from its portal as the player's camera from the near one, and looks the
// player's way turned by the angle between the two portals. The offset itself is
// not turned.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PortalCamera : public nh::Component {
public:
    nh::Ref<nh::SceneObject> playerCamera;
    nh::Ref<nh::SceneObject> portal;       // where this camera stands
    nh::Ref<nh::SceneObject> otherPortal;  // the one the player looks through

    void onStart() override;
    void MyUpdate();
};

}  // namespace game
