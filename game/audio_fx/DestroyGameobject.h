#pragma once
// Destroys its own object on request (scene-wired).
#include "engine/core/Component.h"

namespace game {

class DestroyGameobject : public nh::Component {
public:
    void DestroyNow();
};

}  // namespace game
