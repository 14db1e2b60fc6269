#pragma once
// Paths for the player: a navigation mesh of its own, built from the level's static
// colliders with the player's capsule (radius, height, step and slope), separate from
// the one the clown walks on. Doors are not part of it: the bot opens them.
#include "engine/nav/NavMesh.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace nh {
class World;
}

namespace nh::autoplay {

class PlayerNavigator {
public:
    explicit PlayerNavigator(World& world) : mesh_(world) {}

    // Builds from colliders on the given layers, for the capsule of the object
    // tagged "Player". False when there is no player or nothing to walk on.
    bool build(LayerMask walls);
    bool ready() const { return mesh_.ready(); }

    // Corners from `from` to `to`, or nothing when `to` cannot be reached on foot.
    std::optional<std::vector<glm::vec3>> path(const glm::vec3& from, const glm::vec3& to) const;
    // The mesh point nearest to p within `reach` horizontally.
    std::optional<glm::vec3> nearest(const glm::vec3& p, float reach) const;
    // The floor under (or over) p within `reach` horizontally and `drop` vertically.
    std::optional<glm::vec3> floorNear(const glm::vec3& p, float reach, float drop) const;

    const NavMesh& mesh() const { return mesh_; }
    const NavBuildSettings& settings() const { return mesh_.settings; }

private:
    NavMesh mesh_;
};

}  // namespace nh::autoplay
