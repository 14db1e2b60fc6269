/*
 * Decides visibility by a row of tests, the cheap ones first: object state, layer, distance, view
 * cone, and last the physics ray. The first test that fails ends the check. Parameters are read
 * anew on each check, so bound values may change between ticks.
 */
#include "engine/bt/scene/CanSeeObject.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

#include <glm/glm.hpp>

#include <cmath>

namespace nh::bt {

namespace {

LayerMask maskOf(const std::vector<Param<int>>& layers) {
    if (layers.empty()) return LayerMask::everything();
    LayerMask m = LayerMask::nothing();
    // Bound layer numbers are not validated at load, so those outside 0 to 31 are dropped here:
    // shifting a 32-bit value by 32 or more is undefined. A list holding only such numbers gives
    // an empty mask, not every layer.
    for (auto& l : layers)
        if (l.get() >= 0 && l.get() < 32) m.bits |= 1u << l.get();
    return m;
}

void validateLayers(const std::vector<Param<int>>& layers, const char* name, Validation& v) {
    for (auto& l : layers)
        if (!l.isBound() && (l.get() < 0 || l.get() > 31)) v.error(name, "holds layer numbers from 0 to 31");
}

}  // namespace

void CanSeeObject::declare(Params& p) {
    p.require("target", target)
        .add("angle", angle)
        .add("distance", distance)
        .add("layers", layers)
        .add("obstacles", obstacles)
        .add("eyeHeight", eyeHeight)
        .add("targetHeight", targetHeight);
}

void CanSeeObject::validate(Validation& v) const {
    if (!angle.isBound() && (angle.get() <= 0.f || angle.get() > 360.f)) v.error("angle", "must be more than 0 and at most 360");
    if (!distance.isBound() && distance.get() < 0.f) v.error("distance", "must be 0 or more");
    validateLayers(layers, "layers", v);
    validateLayers(obstacles, "obstacles", v);
}

bool CanSeeObject::check() {
    SceneObject* self = agent();
    SceneObject* seen = target.get().get();
    if (!self || !seen || seen == self || seen->destroying() || !seen->activeInHierarchy()) return false;

    const LayerMask targetLayers = maskOf(layers);
    if (!targetLayers.contains(seen->layer())) return false;

    const glm::vec3 up(0.f, 1.f, 0.f);
    const glm::vec3 eye = self->transform().position() + up * eyeHeight.get();
    const glm::vec3 aim = seen->transform().position() + up * targetHeight.get();
    const glm::vec3 toAim = aim - eye;
    const float dist = glm::length(toAim);
    if (dist > distance.get()) return false;
    // Below this length the division that makes `dir` has no usable result; eye and aim point
    // coincide, which counts as seen.
    if (dist < 1e-4f) return true;
    const glm::vec3 dir = toAim / dist;

    // At 360 degrees the cone is the whole sphere, so the test is skipped.
    if (angle.get() < 360.f) {
        // Half the cone lies on each side of forward. With angle 90 the limit is cos 45 = 0.707: a
        // target 40 degrees off gives 0.766 and passes, one 50 degrees off gives 0.643 and fails.
        const float cosHalf = std::cos(glm::radians(angle.get() * 0.5f));
        if (glm::dot(self->transform().forward(), dir) < cosHalf - 1e-6f) return false;
    }

    // Without a physics system there are no colliders, so nothing can block the view.
    PhysicsSystem* physics = self->world().findSystem<PhysicsSystem>();
    if (!physics) return true;
    // The target's layers belong in the mask so that the ray can hit the target itself, not only
    // what stands before it.
    LayerMask rayMask{targetLayers.bits | maskOf(obstacles).bits};
    RaycastHit hit;
    if (!physics->raycast(eye, dir, &hit, dist, rayMask, QueryTriggers::Ignore)) return true;  // nothing in between
    return hit.object && (hit.object == seen || hit.object->isDescendantOf(*seen));
}

}  // namespace nh::bt
