#include "game/player/FixedTouchField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Ulti.h"

namespace game {

void FixedTouchField::OnPointerDown(const nh::PointerEvent& eventData) {
    if (!isActiveAndEnabled()) return;  // a field switched off takes no new press
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const nh::PointerEvent& eventData) {
    // Only the pointer that pressed the field lets it go; another finger lifting
    // elsewhere on the field leaves the drag going.
    if (Pressed && eventData.pointerId != PointerId) return;
    Pressed = false;
}

void FixedTouchField::onStart() {
    Ulti::StartTick(*this, [this] { MyUpdate(); });
}

void FixedTouchField::onDisable() {
    Pressed = false;
    TouchDist = glm::vec2(0.f);
}

void FixedTouchField::MyUpdate() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.f);
        return;
    }
    const nh::Input& input = world().system<nh::Input>();
    glm::vec2 position = PointerOld;
    if (PointerId >= 0) {
        // The finger is followed by its id, whatever its place in the list of touches.
        if (const nh::Touch* t = input.findTouch(PointerId)) position = t->position;
    } else {
        position = input.mousePosition();
    }
    TouchDist = position - PointerOld;
    PointerOld = position;
}

}  // namespace game
