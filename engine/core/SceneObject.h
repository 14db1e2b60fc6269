#pragma once
// A named object of a scene: a transform in a hierarchy, an active flag, a tag,
// a layer and an ordered list of components.
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace nh {

class World;
class Scene;

std::string demangledTypeName(const std::type_info& info);

class SceneObject : public Trackable {
public:
    SceneObject(World& world, Scene* scene, std::string name);
    ~SceneObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Slash-separated names from the scene root ("House/Hall/Door").
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; other values are refused with a warning

    // While it is watched (from each watchChanges() to its unwatchChanges()), the
    // world lists this object whenever its transform's world pose or its layer
    // changes (World::takeChangedObjects); the physics system follows the objects of
    // the colliders that its steps do not sync anyway this way.
    void watchChanges() { ++watchers_; }
    void unwatchChanges() {
        if (watchers_ > 0) --watchers_;
    }

    // Destroy() was called on this object or an ancestor; freed at the end of the frame.
    bool destroying() const { return destroying_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;
    SceneObject* find(std::string_view relativePath) const;  // "A/B/C" below this object
    // Re-parents; keepWorldPose keeps the world position, rotation and scale.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    bool isDescendantOf(const SceneObject& other) const;

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), detail::callbackMask<T>(), typeid(T));
        return ref;
    }
    // Adds an already made component (used by the content registry's factories).
    Component& addComponent(std::unique_ptr<Component> c, unsigned callbackMask, const std::type_info& type);

    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first in child order.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (SceneObject* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->activeInHierarchy_)
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;

    void noteChanged();
    void attach(std::unique_ptr<Component> c, unsigned mask, const std::type_info& type);
    void refreshActive(bool parentActive);
    void collectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed);

    World* world_;
    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    int watchers_ = 0;      // listed by the world when it changes while above 0
    bool listed_ = false;   // on the world's list of changed objects now
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace nh
