/*
 * Reaches the object and world a component belongs to, and passes a changed enabled flag on to the
 * world.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace nh {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Here only the flag is stored; no enable or disable step runs from this call.
    if (!created_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled && !enabledCalled_)
        object_->world().enableComponent(*this);
    else if (!enabled && enabledCalled_)
        object_->world().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroying_;
}

}  // namespace nh
