#pragma once
// Reports the rescue of the friend (scene-wired).
#include "engine/core/Component.h"

namespace game {

class OnSaveFriendSuccess : public nh::Component {
public:
    void OnSaveLunetta();
};

}  // namespace game
