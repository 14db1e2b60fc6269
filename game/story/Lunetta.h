#pragma once
// The friend to be saved: the rescue is reported at once and the friend's object
// goes 4 seconds of game time later.
#include "engine/core/Component.h"

namespace game {

class Lunetta : public nh::Component {
public:
    static constexpr float kDestroyDelay = 4.f;
    void DestroyLunetta();

private:
    void DestroyNow();
};

}  // namespace game
