/*
 * Turns a pointer or the two key axes into one input vector no longer than 1. A press claims the
 * stick for its pointer id, and drags and releases with another id are ignored. The axes are read
 * only while no pointer holds the stick.
 */
#include "engine/ui/FixedJoystick.h"

#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace nh {

namespace {
glm::vec2 withinUnitCircle(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1.f ? v / len : v;
}
}  // namespace

glm::vec2 FixedJoystick::handleOffset() const {
    auto* self = const_cast<FixedJoystick*>(this);
    const glm::vec2 size = self->rectTransform().rectInCanvas().size;
    return input_ * (std::min(size.x, size.y) * 0.5f * handleRange);
}

void FixedJoystick::follow(glm::vec2 p) {
    const Rect r = screenRect();
    // Worked out in screen pixels, as the pointer position is, while handleOffset() uses reference
    // pixels. A 200 x 100 rectangle with handleRange 1 gives radius 50, so a pointer 75 to the
    // right reads 1.5 and is cut to 1.
    const float radius = std::min(r.size.x, r.size.y) * 0.5f * handleRange;
    if (radius <= 0.f) {
        input_ = glm::vec2(0.f);
        return;
    }
    glm::vec2 v = (p - r.center()) / radius;
    // The unused axis goes before the length is limited: (0.8, 2) on a horizontal stick stays 0.8
    // instead of shrinking to about 0.37.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.f;
    v = withinUnitCircle(v);
    if (glm::length(v) < deadZone) v = glm::vec2(0.f);
    input_ = v;
}

void FixedJoystick::release() {
    pointer_ = kNone;
    input_ = glm::vec2(0.f);
}

void FixedJoystick::onPointerDown(const PointerEvent& e) {
    if (held()) return;  // one pointer at a time
    pointer_ = e.pointerId;
    keyboardDriven_ = false;
    follow(e.position);
}

void FixedJoystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e.position);
}

void FixedJoystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) release();
}

void FixedJoystick::onUpdate() {
    if (held() || !useKeyboard) return;
    // The move keys are bindings the player can change (InputBindings::defineAxis).
    const auto& bindings = world().system<InputBindings>();
    glm::vec2 k{bindings.axis("Horizontal"), bindings.axis("Vertical")};
    if (axisOptions == AxisOptions::Horizontal) k.y = 0.f;
    if (axisOptions == AxisOptions::Vertical) k.x = 0.f;
    if (k != glm::vec2(0.f)) {
        input_ = withinUnitCircle(k);
        keyboardDriven_ = true;
    } else if (keyboardDriven_) {
        // Zeroes the input once after the keys are let go, and only if the keys had set it.
        input_ = glm::vec2(0.f);
        keyboardDriven_ = false;
    }
}

void FixedJoystick::onDisable() {
    release();
    keyboardDriven_ = false;
}

}  // namespace nh
