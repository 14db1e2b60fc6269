/*
 * Picks the object, finds an Animator on it or below it, and passes the trigger name on, all
 * within one tick; it never reports Running.
 */
#include "engine/bt/scene/SetAnimatorTrigger.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"

namespace nh::bt {

void SetAnimatorTrigger::declare(Params& p) { p.require("trigger", trigger).add("target", target); }

void SetAnimatorTrigger::validate(Validation& v) const {
    if (!trigger.isBound() && trigger.get().empty()) v.error("trigger", "must name a trigger");
}

Status SetAnimatorTrigger::onUpdate() {
    // Only an unset target means the tree's own object. A target that is set but gone fails the
    // task.
    SceneObject* on = target.isSet() ? target.get().get() : agent();
    if (!on || on->destroying()) return Status::Failure;
    Animator* animator = on->getComponentInChildren<Animator>();
    if (!animator) {
        log::warn("behaviour tree '{}': SetAnimatorTrigger finds no Animator on '{}'", context().treeName, on->name());
        return Status::Failure;
    }
    // Success means that an animator was found and given the name; what it does with the trigger
    // is not looked at.
    animator->setTrigger(trigger.get());
    return Status::Success;
}

}  // namespace nh::bt
