/*
 * Binds text names to members of three navigation components, so that the registry can reach their
 * fields and call one method of each. The strings stand apart from the C++ names: renaming a
 * member does not rename its string.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

namespace nh {

void registerNavTypes(content::Registry& r) {
    r.component<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("isStopped", &NavMeshAgent::isStopped)
        .method("ResetPath", &NavMeshAgent::ResetPath);
    r.component<NavMeshSurface>("NavMeshSurface")
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .field("layerMask", &NavMeshSurface::layerMask)
        .field("buildOnStart", &NavMeshSurface::buildOnStart)
        .method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
    // The field "passable" is bound to the member itself, while the method SetPassable also calls
    // NavMesh::doorwayChanged; switching a doorway that the mesh already holds therefore goes
    // through the method.
    r.component<NavMeshDoorway>("NavMeshDoorway")
        .field("center", &NavMeshDoorway::center)
        .field("size", &NavMeshDoorway::size)
        .field("passable", &NavMeshDoorway::passable)
        .method("SetPassable", &NavMeshDoorway::SetPassable);
}

}  // namespace nh
