// The shipped level, checked as a player finds it: every thing the player acts on
// can be focused by the interaction ray (2 m, layer 21, from the eyes) from a
// place the player's capsule can walk to from the start without jumping.
#include "ShippedLevel.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/interactables/Door.h"
#include "game/inventory/RandomPositon.h"

#include <vector>

namespace {

constexpr float kRayLength = 2.f;   // PlayerInteract's lengthRaycastCamera in scene1
constexpr float kEyeHeight = 1.68f;  // the camera above the floor: the capsule floats 0.08 m
constexpr int kInteractive = 21;

TEST(Scene1, EveryInteractableCanBeFocusedFromAPlaceThePlayerWalksTo) {
    ShippedLevel level;
    ASSERT_TRUE(level.loaded);
    nh::World& world = level.world;
    // Things that come later (the bedroom key) are there from the start here, and
    // every door stands open, as the player leaves them.
    for (nh::Collider* c : world.findAll<nh::Collider>(true))
        if (c->object().layer() == kInteractive && !c->object().activeSelf()) c->object().setActive(true);
    for (game::Door* d : world.findAll<game::Door>()) d->OpenDoor();
    world.runFor(2.0);
    nh::Physics::SyncTransforms();

    // The walkable floor for the player's capsule (the house's static colliders).
    const nh::NavMesh& houseMesh = world.system<nh::NavMesh>();
    ASSERT_TRUE(houseMesh.ready());
    nh::NavBuildSettings capsule;
    capsule.agentRadius = 0.3f;
    capsule.agentHeight = 1.9f;  // 1.8 m plus the skin it floats on
    capsule.agentMaxClimb = 0.3f;
    capsule.cellSize = 0.1f;
    nh::NavMeshData walkable;
    ASSERT_TRUE(walkable.build(houseMesh.geometry().vertices(), houseMesh.geometry().indices(), capsule));
    const glm::vec3 start{0.f, 0.f, -4.2f};

    auto focusable = [&](nh::Collider& c) {
        nh::Physics::SyncTransforms();
        nh::SceneObject& target = c.object();
        const nh::Transform& t = target.transform();
        const glm::vec3 aim = t.position() + t.rotation() * (c.center * t.lossyScale());
        for (float dx = -kRayLength; dx <= kRayLength; dx += 0.2f) {
            for (float dz = -kRayLength; dz <= kRayLength; dz += 0.2f) {
                const auto p = walkable.nearest({aim.x + dx, 0.f, aim.z + dz}, {0.05f, 0.5f, 0.05f});
                if (!p || walkable.findPath(start, p->position).status != nh::NavPathStatus::Complete) continue;
                const glm::vec3 eye = p->position + glm::vec3(0.f, kEyeHeight, 0.f);
                const float distance = glm::distance(eye, aim);
                if (distance > kRayLength || distance < 1e-3f) continue;
                nh::RaycastHit hit;
                if (nh::Physics::Raycast(eye, (aim - eye) / distance, hit, kRayLength,
                                         nh::LayerMask::of({kInteractive})) &&
                    hit.object == &target)
                    return true;
            }
        }
        return false;
    };

    int checked = 0;
    for (nh::Collider* c : world.findAll<nh::Collider>()) {
        nh::SceneObject& target = c->object();
        if (target.layer() != kInteractive || c->isTrigger) continue;
        ++checked;
        // A thing drawn to one of a few spots is checked at each of them.
        std::vector<glm::vec3> spots{target.transform().position()};
        if (auto* random = target.getComponent<game::RandomPositon>()) {
            spots.clear();
            for (const auto& spot : random->positions)
                if (spot) spots.push_back(spot->transform().position());
        }
        for (const glm::vec3& spot : spots) {
            target.transform().setPosition(spot);
            EXPECT_TRUE(focusable(*c)) << target.path() << " at (" << spot.x << ", " << spot.y << ", " << spot.z
                                       << ") cannot be focused from anywhere the player walks to";
        }
    }
    EXPECT_GE(checked, 20) << "the level's doors, items, switches and devices";
}

}  // namespace
