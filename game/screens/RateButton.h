#pragma once
// Adds "open the store page" to the click actions of the button on its object.
#include "engine/core/Component.h"

namespace game {

class RateButton : public nh::Component {
public:
    void onStart() override;
};

}  // namespace game
