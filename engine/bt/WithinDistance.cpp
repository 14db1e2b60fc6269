/*
 * Measures from the tree's object to the target's current position, or to `point` when no target
 * is set, and holds while the result is at most `distance`. Without a tree object there is nothing
 * to measure from and the check fails.
 */
#include "engine/bt/WithinDistance.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vectors.h"

#include <glm/glm.hpp>

namespace nh::bt {

void WithinDistance::declare(Params& p) {
    p.add("target", target).add("point", point).require("distance", distance).add("horizontal", horizontal);
}

void WithinDistance::validate(Validation& v) const {
    // The two flags are equal when both or neither is given, and either case is an error.
    if (target.isSet() == point.isSet()) v.error("", "WithinDistance needs either 'target' or 'point'");
    if (!distance.isBound() && distance.get() < 0.f) v.error("distance", "must be 0 or more");
}

bool WithinDistance::check() {
    SceneObject* self = agent();
    if (!self) return false;
    glm::vec3 there = point.get();
    if (target.isSet()) {
        SceneObject* t = target.get().get();
        // A target that was set but is gone fails the check; it does not fall back to `point`.
        if (!t || t->destroying()) return false;
        there = t->transform().position();
    }
    const glm::vec3 here = self->transform().position();
    const float d = horizontal.get() ? math::groundDistance(here, there) : glm::length(there - here);
    return d <= distance.get();
}

}  // namespace nh::bt
