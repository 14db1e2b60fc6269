#pragma once
// Scene settings of the navigation mesh. When it starts it builds the world's
// NavMesh from the static colliders with its agent settings (unless buildOnStart
// is off); BuildNavMesh builds it again, for action lists.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace nh {

class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    LayerMask layerMask = LayerMask::everything();
    bool buildOnStart = true;

    void BuildNavMesh();
    void onStart() override;
};

}  // namespace nh
