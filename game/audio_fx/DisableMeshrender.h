#pragma once
// Disables its object's mesh renderer when it starts.
#include "engine/core/Component.h"

namespace game {

class DisableMeshrender : public nh::Component {
public:
    void onStart() override;
};

}  // namespace game
