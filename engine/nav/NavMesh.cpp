/*
 * Turns the world's colliders into triangles and hands them, with one box for each enabled
 * doorway, to NavMeshData, which makes the mesh and answers the queries. Doorways and volumes are
 * gathered in one loop, so a doorway's position in doorways_ is also its volume number. Later
 * changes to a doorway use that number to reflag polygons in place and raise passageVersion_,
 * which tells agents to plan again.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace nh {

NavMesh::NavMesh(World& world) : world_(world) {}

bool NavMesh::Build() {
    geometry_.clear();
    int used = 0;
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> indices;
    for (Collider* c : world_.findAll<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody() ||
            dynamic_cast<CharacterController*>(c) || !layers.contains(c->object().layer())) {
            continue;
        }
        const Transform& t = c->transform();
        const glm::vec3 scale = t.lossyScale();
        const glm::quat rot = t.rotation();
        // The collider's centre is a local offset, so it is scaled first, then rotated, and only
        // then added to the position.
        const glm::vec3 centre = t.position() + rot * (c->center * scale);
        const ShapeDesc shape = c->worldShape(scale);
        switch (shape.type) {
        case ShapeType::Box: geometry_.addBox(centre, shape.halfExtents, rot); break;
        case ShapeType::Sphere: geometry_.addBox(centre, glm::vec3(shape.radius), rot); break;
        case ShapeType::Capsule:
            // The half height is never less than the radius: height 1 and radius 0.6 give 0.6, not
            // 0.5, so a squat capsule is boxed as a sphere.
            geometry_.addBox(centre, {shape.radius, std::max(shape.height * 0.5f, shape.radius), shape.radius}, rot);
            break;
        case ShapeType::Mesh: {
            // Already scaled: place by position and rotation, offset by the centre.
            const glm::mat4 m = glm::translate(glm::mat4(1.f), centre) * glm::mat4_cast(rot);
            geometry_.addTriangles(shape.vertices, shape.indices, m);
            break;
        }
        }
        ++used;
    }
    doorways_.clear();
    std::vector<NavVolume> volumes;
    for (NavMeshDoorway* d : world_.findAll<NavMeshDoorway>()) {
        if (!d->isActiveAndEnabled()) continue;
        doorways_.emplace_back(d);
        volumes.push_back({d->worldCenter(), d->worldHalfExtents(), d->worldRotation()});
    }
    const bool ok = data_.build(geometry_.vertices(), geometry_.indices(), settings, volumes);
    if (ok) {
        // A fresh mesh starts with its volumes open, so doorways that are closed now must be
        // closed again here.
        for (std::size_t i = 0; i < doorways_.size(); ++i) data_.setVolumePassable(i, doorways_[i]->passable);
        ++passageVersion_;
        log::info("navmesh: built from {} colliders: {} polygons", used, data_.polygonCount());
    } else {
        log::warn("navmesh: nothing to walk on among {} colliders", used);
    }
    return ok;
}

void NavMesh::Clear() {
    data_.clear();
    doorways_.clear();
}

void NavMesh::doorwayChanged(const NavMeshDoorway& doorway) {
    for (std::size_t i = 0; i < doorways_.size(); ++i) {
        if (doorways_[i].get() != &doorway) continue;
        data_.setVolumePassable(i, doorway.passable);
        ++passageVersion_;
        return;
    }
}

bool NavMesh::hasDoorway(const NavMeshDoorway& doorway) const {
    for (std::size_t i = 0; i < doorways_.size(); ++i)
        if (doorways_[i].get() == &doorway) return data_.volumePolygonCount(i) > 0;
    return false;
}

std::optional<NavPoint> NavMesh::SamplePosition(const glm::vec3& p, float maxDistance) const {
    // The floor of 0.01 keeps the search box from being empty. A maxDistance of 2 searches 2 to
    // each side and 4 up and down, then drops a point more than 4 away in a straight line.
    const float d = std::max(maxDistance, 0.01f);
    const auto found = data_.nearest(p, {d, 2.f * d, d});
    if (found && glm::distance(found->position, p) > 2.f * d) return std::nullopt;
    return found;
}

}  // namespace nh
