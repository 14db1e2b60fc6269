#pragma once
// The world's navigation mesh, built on request from the static colliders of the
// loaded scenes: colliders of active objects on the chosen layers that are enabled,
// not triggers, not on a body and not character controllers. Boxes and meshes are
// taken as they are, spheres and capsules as their bounding boxes. Agents follow it
// (NavMeshAgent); a build replaces it and agents on it find their paths again.
#include "engine/core/EngineSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

namespace nh {

class World;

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

    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const { return data_.findPath(from, to); }
    // The mesh point nearest to p within maxDistance (horizontally; twice that vertically).
    std::optional<NavPoint> SamplePosition(const glm::vec3& p, float maxDistance) const;

    // The triangles the last build used.
    const NavGeometry& geometry() const { return geometry_; }

private:
    World& world_;
    NavMeshData data_;
    NavGeometry geometry_;
};

}  // namespace nh
