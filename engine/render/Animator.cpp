/*
 * Runs a small state machine driven by named triggers. setTrigger records the call and queues the
 * name in pending_; onUpdate tries the transitions in the order they were added, and the first
 * match consumes its trigger and moves state_. The parameter getters give false or zero for a name
 * never set and do not influence transitions.
 */
#include "engine/render/Animator.h"

#include "engine/core/World.h"

#include <algorithm>

namespace nh {

void Animator::setTrigger(const std::string& name) {
    history_.push_back({name, world().time().frameCount()});
    // A trigger set twice before it is consumed is pending once but has two history records.
    if (!isTriggerSet(name)) pending_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), name), pending_.end());
}

bool Animator::isTriggerSet(const std::string& name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::addTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::onUpdate() {
    for (const auto& t : transitions_) {
        if ((t.from.empty() || t.from == state_) && isTriggerSet(t.trigger)) {
            resetTrigger(t.trigger);
            state_ = t.to;
            return;  // one transition per frame
        }
    }
}

}  // namespace nh
