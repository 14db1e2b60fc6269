#pragma once
// A navigation mesh built from triangles (Recast) and queried for paths (Detour).
// Recast and Detour stay behind this header.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nh {

struct NavBuildSettings {
    float agentRadius = 0.5f;    // clearance kept from walls [> 0]
    float agentHeight = 2.f;     // headroom needed [> 0]
    float agentMaxClimb = 0.4f;  // highest ledge walked up
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.15f;      // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;     // vertical voxel size
};

// A point on the mesh and the polygon it lies on (0: none).
struct NavPoint {
    glm::vec3 position{0.f};
    std::uint32_t polygon = 0;
};

enum class NavPathStatus { None, Complete, Partial };

// A box whose polygons can be closed to paths after the build (a doorway). Boxes
// are marked by their footprint; turn them about the vertical axis only.
struct NavVolume {
    glm::vec3 center{0.f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// Corners from the start to the end (or to the reachable point nearest the end).
struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<glm::vec3> corners;
    float length() const;
};

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Builds the mesh from a triangle list (three indices each); faces whose normal
    // cross(b - a, c - a) points up within the slope limit are walkable. Replaces any
    // previous mesh; returns false (and keeps no mesh) when nothing walkable came out.
    // Volumes get polygons of their own, which setVolumePassable opens and closes
    // (all open after a build); at most kMaxVolumes, later ones are left out with a warning.
    bool build(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
               const NavBuildSettings& settings, std::span<const NavVolume> volumes = {});
    static constexpr int kMaxVolumes = 62;
    void setVolumePassable(std::size_t volume, bool passable);
    bool volumePassable(std::size_t volume) const;
    // How many polygons the volume got (0: it covers no walkable ground).
    int volumePolygonCount(std::size_t volume) const;
    void clear();
    bool ready() const;
    int polygonCount() const;
    // Grows with every build and clear: polygons found before a change are stale after it.
    std::uint32_t version() const;

    // The mesh point nearest to p within a box of the given half extents.
    std::optional<NavPoint> nearest(const glm::vec3& p, const glm::vec3& halfExtents = {2.f, 4.f, 2.f}) const;
    // A path of corners between two points, each snapped to the mesh first.
    NavPath findPath(const glm::vec3& from, const glm::vec3& to) const;
    // The same into `path`, whose corners keep their storage (an agent replanning allocates nothing).
    void findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
    // Moves from a mesh point towards a target, staying on the mesh, and sets the
    // height to the mesh surface.
    NavPoint moveAlongSurface(const NavPoint& from, const glm::vec3& target) const;

private:
    // Makes the mesh of a built tile's bytes (Detour's form) with that many volumes.
    bool take(const std::string& blob, std::size_t volumes);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nh
