#pragma once
// Removes the crying room's object on request (scene-wired).
#include "engine/core/Component.h"

namespace game {

class CryingRoom : public nh::Component {
public:
    void DestroyCryingRoom();
};

}  // namespace game
