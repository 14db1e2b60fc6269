/*
 * Turns the player's capsule and the level's colliders into a mesh and answers path and floor
 * queries on it. build() must come first: it fills the settings and gathered geometry in walls_
 * that rebuild() reuses, while the queries read only mesh_.
 */
#include "app/autoplay/PlayerNavigator.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"

namespace nh::autoplay {

bool PlayerNavigator::build(LayerMask walls) {
    World& world = World::require();
    SceneObject* player = world.findObjectWithTag("Player");
    if (!player) return false;
    auto* capsule = player->getComponent<CharacterController>();
    if (!capsule) return false;
    // The capsule is measured in the object's own units; the world scale along y brings radius,
    // height and step to world size.
    const float scale = player->transform().lossyScale().y;
    NavBuildSettings& s = walls_.settings;
    s.agentRadius = capsule->radius * scale;
    s.agentHeight = capsule->height * scale;
    s.agentMaxClimb = capsule->stepOffset * scale;
    s.agentMaxSlope = capsule->slopeLimit;
    // Finer cells than the clown's mesh: a doorway only a little wider than the
    // capsule must still show as passable.
    s.cellSize = 0.075f;
    s.cellHeight = 0.05f;
    walls_.layers = walls;
    if (!walls_.Build()) return false;
    // The first mesh is built without extra boxes.
    return rebuild({});
}

bool PlayerNavigator::rebuild(const std::vector<NavObstacle>& extra) {
    // Boxes go into a local copy, so those of an earlier rebuild do not pile up.
    NavGeometry g = walls_.geometry();
    for (auto& o : extra) g.addBox(o.centre, o.halfExtents, o.rotation);
    return mesh_.build(g.vertices(), g.indices(), walls_.settings);
}

std::optional<std::vector<glm::vec3>> PlayerNavigator::path(const glm::vec3& from, const glm::vec3& to) const {
    const NavPath p = mesh_.findPath(from, to);
    // A path that gets only part of the way counts as no path.
    if (p.status != NavPathStatus::Complete || p.corners.empty()) return std::nullopt;
    // A complete path ends where `to` was snapped: too far from it means another floor or room.
    if (glm::distance(glm::vec2(p.corners.back().x, p.corners.back().z), glm::vec2(to.x, to.z)) > 0.35f)
        return std::nullopt;
    return p.corners;
}

std::optional<glm::vec3> PlayerNavigator::nearest(const glm::vec3& p, float reach) const {
    // Keeps the search box from collapsing when reach is zero or negative.
    const float d = std::max(reach, 0.01f);
    // With reach 0.5 the box extends 0.5 sideways and 1 vertically, and a hit more than 1 away in
    // a straight line is then refused.
    auto found = mesh_.nearest(p, {d, 2.f * d, d});
    if (!found || glm::distance(found->position, p) > 2.f * d) return std::nullopt;
    return found->position;
}

std::optional<glm::vec3> PlayerNavigator::floorNear(const glm::vec3& p, float reach, float drop) const {
    // Unlike nearest(), the box alone limits the result; no distance test follows.
    auto found = mesh_.nearest(p, {reach, drop, reach});
    if (!found) return std::nullopt;
    return found->position;
}

}  // namespace nh::autoplay
