#pragma once
// Base of every component attached to a scene object.
//
// Lifecycle handlers are public virtuals; a component overrides only those it
// needs, and only components that override a per-frame handler (onUpdate,
// onFixedUpdate, onLateUpdate) are put on that handler's list. The exact order in
// which the world calls them is written down in docs/engine.md.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <type_traits>

namespace nh {

class SceneObject;
class Transform;
class World;
class Component;

// A character controller touching a collider while it moves.
struct ControllerHit {
    Component* controller = nullptr;  // the moving controller
    Component* collider = nullptr;    // the collider that was touched
    SceneObject* object = nullptr;    // the touched collider's object
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    glm::vec3 moveDirection{0.f};
    float moveLength = 0.f;
    glm::vec3 moveVelocity{0.f};  // the part of the move that met it, as asked for, per second
};

// The per-frame handler lists a component may be on.
enum class TickList : int { Update, FixedUpdate, LateUpdate };
inline constexpr int kTickListCount = 3;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool started() const { return started_; }
    // Destroy() was called on this component or its object; it is freed at the end of the frame.
    bool destroying() const { return destroying_; }

    // The registered type name (the one scene files use), or the C++ name.
    const std::string& typeName() const { return typeName_; }

    template <typename T>
    T* getComponent() const;

    // Lifecycle handlers.
    virtual void onCreate() {}   // first time the object is active
    virtual void onEnable() {}   // each time it becomes enabled and active
    virtual void onStart() {}    // once, before the first per-frame step
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}  // only for components that were created
    // Physics events (the other party's collider component).
    virtual void onTriggerEnter(Component& otherCollider) {}
    virtual void onTriggerExit(Component& otherCollider) {}
    virtual void onControllerHit(const ControllerHit& hit) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::string typeName_;
    unsigned callbacks_ = 0;  // which per-frame handlers it overrides
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroying_ = false;
    bool queuedStart_ = false;
    bool frameTicked_ = false;    // a frame tick was started for it (World::startFrameTick)
    int tickSlot_[kTickListCount] = {-1, -1, -1};  // its place on each list, -1 when off it
};

namespace detail {
// Bit (1 << list) of callbacks_ is set when the component overrides that list's handler.
enum : unsigned {
    kUpdate = 1u << static_cast<int>(TickList::Update),
    kFixedUpdate = 1u << static_cast<int>(TickList::FixedUpdate),
    kLateUpdate = 1u << static_cast<int>(TickList::LateUpdate),
};

template <typename T>
constexpr unsigned callbackMask() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) m |= kLateUpdate;
    return m;
}
}  // namespace detail

}  // namespace nh

// Users of Component get SceneObject too (Component::getComponent is defined there).
#include "engine/core/SceneObject.h"
