/*
 * Fixes the doorway's box in world space at creation, and tells the NavMesh system, if the world
 * has one, when SetPassable changes the state; an unchanged value does nothing.
 */
#include "engine/nav/NavMeshDoorway.h"

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace nh {

void NavMeshDoorway::onCreate() {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    worldRotation_ = t.rotation();
    worldCenter_ = t.position() + worldRotation_ * (center * scale);
    worldHalfExtents_ = glm::abs(size * scale) * 0.5f;
}

void NavMeshDoorway::SetPassable(bool value) {
    if (passable == value) return;
    passable = value;
    if (NavMesh* nav = world().findSystem<NavMesh>()) nav->doorwayChanged(*this);
}

}  // namespace nh
