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
    const float scale = player->transform().lossyScale().y;
    mesh_.settings.agentRadius = capsule->radius * scale;
    mesh_.settings.agentHeight = capsule->height * scale;
    mesh_.settings.agentMaxClimb = capsule->stepOffset * scale;
    mesh_.settings.agentMaxSlope = capsule->slopeLimit;
    // Finer cells than the clown's mesh: a doorway only a little wider than the
    // capsule must still show as passable.
    mesh_.settings.cellSize = 0.05f;
    mesh_.settings.cellHeight = 0.05f;
    mesh_.layers = walls;
    return mesh_.Build();
}

std::optional<std::vector<glm::vec3>> PlayerNavigator::path(const glm::vec3& from, const glm::vec3& to) const {
    const NavPath p = mesh_.CalculatePath(from, to);
    if (p.status != NavPathStatus::Complete || p.corners.empty()) return std::nullopt;
    // A complete path ends where `to` was snapped: too far from it means another floor or room.
    if (glm::distance(glm::vec2(p.corners.back().x, p.corners.back().z), glm::vec2(to.x, to.z)) > 0.35f)
        return std::nullopt;
    return p.corners;
}

std::optional<glm::vec3> PlayerNavigator::nearest(const glm::vec3& p, float reach) const {
    auto found = mesh_.SamplePosition(p, reach);
    if (!found) return std::nullopt;
    return found->position;
}

std::optional<glm::vec3> PlayerNavigator::floorNear(const glm::vec3& p, float reach, float drop) const {
    auto found = mesh_.data().nearest(p, {reach, drop, reach});
    if (!found) return std::nullopt;
    return found->position;
}

}  // namespace nh::autoplay
