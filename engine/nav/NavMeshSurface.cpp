/*
 * Copies the agent settings and layer mask into the world's NavMesh before calling Build, which
 * takes no arguments and so depends on that order.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace nh {

void NavMeshSurface::BuildNavMesh() {
    NavMesh& nav = world().system<NavMesh>();
    nav.settings.agentRadius = agentRadius;
    nav.settings.agentHeight = agentHeight;
    nav.settings.agentMaxClimb = agentMaxClimb;
    nav.settings.agentMaxSlope = agentMaxSlope;
    nav.layers = layerMask;
    nav.Build();
}

void NavMeshSurface::onStart() {
    if (buildOnStart) BuildNavMesh();
}

}  // namespace nh
