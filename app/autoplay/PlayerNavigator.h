#pragma once
// Paths for the player: a navigation mesh of its own, built from the level's static
// colliders with the player's capsule (radius, height, step and slope), separate from
// the one the clown walks on. Closed doors are not part of it (the bot opens them);
// open doors are, as they stand: the mesh is built again whenever one has moved.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <vector>

namespace nh {
class World;
}

namespace nh::autoplay {

struct NavObstacle {
    glm::vec3 centre{0.f};
    glm::vec3 halfExtents{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

class PlayerNavigator {
public:
    explicit PlayerNavigator(World& world) : walls_(world) {}

    // Gathers the colliders on the given layers and builds for the capsule of the
    // object tagged "Player". False when there is no player or nothing to walk on.
    bool build(LayerMask walls);
    // Builds again from the gathered colliders and these boxes (open doors).
    bool rebuild(const std::vector<NavObstacle>& extra);
    bool ready() const { return mesh_.ready(); }

    // Corners from `from` to `to`, or nothing when `to` cannot be reached on foot.
    std::optional<std::vector<glm::vec3>> path(const glm::vec3& from, const glm::vec3& to) const;
    // The mesh point nearest to p within `reach` horizontally.
    std::optional<glm::vec3> nearest(const glm::vec3& p, float reach) const;
    // The floor under (or over) p within `reach` horizontally and `drop` vertically.
    std::optional<glm::vec3> floorNear(const glm::vec3& p, float reach, float drop) const;

    const NavBuildSettings& settings() const { return walls_.settings; }

private:
    NavMesh walls_;  // gathers the static colliders
    NavMeshData mesh_;
};

}  // namespace nh::autoplay
