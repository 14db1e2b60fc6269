#pragma once
// Shows the program's version on the text widget of its object.
#include "engine/core/Component.h"

namespace game {

class Version : public nh::Component {
public:
    void onStart() override;
};

}  // namespace game
