#pragma once
// Hides its object's mesh when it starts.
#include "engine/core/Component.h"

namespace game {

class DiableMeshOnInit : public nh::Component {
public:
    void onStart() override;
    // Disables the mesh renderer on this object (one warning when there is none).
    void OnInit();
};

}  // namespace game
