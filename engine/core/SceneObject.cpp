/*
 * Keeps a scene object's place in the tree, its active state and its components consistent. A move
 * relinks the child and root lists, carries the subtree into the parent's scene and then, like
 * setActive, ends in refreshActive, which settles the subtree's active flags before the world runs
 * any handler. Components are owned here, but the world starts them through componentAttached.
 * Pose and layer changes meet in noteChanged, which puts watched objects on the world's list.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace nh {

std::string demangledTypeName(const std::type_info& info) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : info.name();
    // __cxa_demangle allocates with malloc, and free accepts the null it gives on failure.
    std::free(d);
    // Keep only the unqualified class name: scene files use that.
    const auto pos = name.rfind("::");
    // A template name stays whole, since its last "::" may lie inside the arguments:
    // "nh::Box<nh::Door>" would be cut to "Door>".
    if (pos != std::string::npos && name.find('<') == std::string::npos) name = name.substr(pos + 2);
    return name;
}

SceneObject::SceneObject(World& world, Scene* scene, std::string name)
    : world_(&world), scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go in reverse order of addition.
    while (!components_.empty()) components_.pop_back();
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live_));
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warn("Layer {} for object '{}' is outside 0..31; the layer stays {}", layer, name_, layer_);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    noteChanged();
}

void SceneObject::noteChanged() {
    // listed_ keeps the object on the list once, however often it changes, until
    // takeChangedObjects clears the flag.
    if (watchers_ > 0 && !listed_) {
        listed_ = true;
        world_->changedObjects_.push_back(this);
    }
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* cur = this;
    // For "A/B" the first pass looks up "A" and leaves "B", the second leaves nothing. An empty
    // path gives this object, and a missing name ends the loop with null.
    while (!relativePath.empty() && cur) {
        const auto slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        cur = cur->child(part);
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents, such as path(), endless.
    if (parent == this || (parent && parent->isDescendantOf(*this))) {
        log::warn("Cannot parent '{}' under its own descendant", name_);
        return;
    }
    // Read before relinking, because world values are computed through the current parent.
    const glm::vec3 wp = transform_.position();
    const glm::quat wr = transform_.rotation();
    const glm::vec3 ws = transform_.lossyScale();

    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    } else if (scene_) {
        auto& r = scene_->roots_;
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->scene_ != scene_) {
            std::vector<SceneObject*> stack{this};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                o->scene_ = parent->scene_;
                for (SceneObject* c : o->children_) stack.push_back(c);
            }
        }
    } else if (scene_) {
        scene_->roots_.push_back(this);
    }
    if (keepWorldPose) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.f);
        // Divides the parent's scale out per axis: world 6 under -2 gives 6 / 2 * -1 = -3. The
        // floor avoids dividing by zero, and the tiny offset makes the sign of a zero scale 1
        // instead of 0.
        transform_.setLocalScale(ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + glm::vec3(1e-12f)));
    } else {
        transform_.changed();  // same local values under another parent
    }
    refreshActive(parent ? parent->activeInHierarchy_ : (scene_ && scene_->live_));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c, unsigned callbackMask, const std::type_info& type) {
    Component& ref = *c;
    attach(std::move(c), callbackMask, type);
    return ref;
}

void SceneObject::attach(std::unique_ptr<Component> c, unsigned mask, const std::type_info& type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->callbacks_ = mask;
    if (raw->typeName_.empty()) raw->typeName_ = demangledTypeName(type);
    components_.push_back(std::move(c));
    // The world may run onCreate and onEnable inside this call, so the back pointer, mask, type
    // name and list entry must be in place first.
    world_->componentAttached(*raw);
}

void SceneObject::refreshActive(bool parentActive) {
    std::vector<SceneObject*> changed;
    collectActiveChanges(parentActive, changed);
    world_->runActiveChanges(changed);
}

void SceneObject::collectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    // An object being destroyed can still turn inactive, but once inactive it stays so.
    const bool now = activeSelf_ && parentActive && !(destroying_ && !activeInHierarchy_);
    // Descendants see only this result from above, so when it is unchanged the walk can end here.
    if (now == activeInHierarchy_) return;
    // The whole subtree takes its new state before any handler runs, so a handler
    // that looks for components below (or later in the scene) finds them.
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (SceneObject* c : children_) c->collectActiveChanges(now, changed);
}

}  // namespace nh
