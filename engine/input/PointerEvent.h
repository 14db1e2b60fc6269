#pragma once
// A pointer (the left mouse button or a finger) pressing, dragging or releasing
// over the on-screen interface. The UI system delivers it to the components of
// the widget that was hit (see engine/ui/UiSystem.h); a game component that wants
// these events derives from PointerHandler as well as from Component.
#include <glm/glm.hpp>

namespace nh {

class SceneObject;

struct PointerEvent {
    // -1 for the left mouse button; the finger id for a touch.
    int pointerId = -1;
    glm::vec2 position{0.f};       // screen pixels, origin bottom-left, y up
    glm::vec2 pressPosition{0.f};  // where the pointer went down
    glm::vec2 delta{0.f};          // movement since the previous event of this pointer
    SceneObject* target = nullptr;  // the object whose handlers receive the event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    // Sent to the object that received the down, wherever the pointer is released.
    virtual void onPointerUp(const PointerEvent&) {}
    // Sent to the object that received the down, each frame the held pointer moved.
    virtual void onDrag(const PointerEvent&) {}
};

}  // namespace nh
