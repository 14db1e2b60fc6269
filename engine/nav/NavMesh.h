#pragma once
// The world's navigation mesh, built on request from the static colliders of the
// loaded scenes: colliders of active objects on the chosen layers that are enabled,
// not triggers, not on a body and not character controllers. Boxes and meshes are
// taken as they are, spheres and capsules as their bounding boxes. Agents follow it
// (NavMeshAgent); a build replaces it and agents on it find their paths again.
// Doorways (NavMeshDoorway) get polygons of their own that open and close with
// their passable state, without a new build.
#include "engine/core/EngineSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

namespace nh {

class World;
class NavMeshDoorway;

class NavMesh : public EngineSystem {
public:
    explicit NavMesh(World& world);
    SystemOrder order() const override { return SystemOrder::Services; }

    NavBuildSettings settings;                  // agent radius, height, climb and slope
    LayerMask layers = LayerMask::everything();  // layers whose colliders are walked on or avoided

    // Builds from the colliders as they are now. False (with a warning) when no
    // walkable area came out; the previous mesh is gone either way.
    bool Build();
    void Clear();

    bool ready() const { return data_.ready(); }
    const NavMeshData& data() const { return data_; }
    // Grows with each build or clear.
    std::uint32_t version() const { return data_.version(); }
    // Grows whenever a doorway of the mesh opens or closes: paths planned before may
    // lead through a closed one.
    std::uint32_t passageVersion() const { return passageVersion_; }
    // A doorway's passable state changed (NavMeshDoorway::SetPassable calls this).
    void doorwayChanged(const NavMeshDoorway& doorway);
    // Whether the doorway is a part of the current mesh with polygons of its own.
    bool hasDoorway(const NavMeshDoorway& doorway) const;

    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const { return data_.findPath(from, to); }
    void CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const { data_.findPath(from, to, path); }
    // The mesh point nearest to p within maxDistance (horizontally; twice that vertically).
    std::optional<NavPoint> SamplePosition(const glm::vec3& p, float maxDistance) const;

    // The triangles the last build used.
    const NavGeometry& geometry() const { return geometry_; }

private:
    World& world_;
    NavMeshData data_;
    NavGeometry geometry_;
    std::vector<Ref<NavMeshDoorway>> doorways_;  // volume i of the mesh is doorway i
    std::uint32_t passageVersion_ = 0;
};

}  // namespace nh
