#pragma once
// The on-screen joystick: a round area fixed on the screen. A finger or the mouse
// pressing it moves the handle towards the pointer, and the input vector is the
// handle's offset from the centre divided by the radius (half the smaller side of
// the rectangle, times handleRange), kept within the unit circle, so each axis
// lies in -1..1. Releasing sets it to zero. While no pointer holds it and
// useKeyboard is set, the "Horizontal" and "Vertical" axes drive it: the move
// actions when the game binds them (InputBindings::defineAxis), else WASD and arrows.
//
// Disabling the joystick releases its pointer, clears its input and stops it
// from taking touches (they reach whatever lies beneath).
#include "engine/input/PointerEvent.h"
#include "engine/ui/Widget.h"

#include <glm/glm.hpp>

namespace nh {

enum class AxisOptions { Both, Horizontal, Vertical };

class FixedJoystick : public Widget, public PointerHandler {
public:
    float handleRange = 1.f;
    float deadZone = 0.f;  // input lengths below this read as 0
    AxisOptions axisOptions = AxisOptions::Both;
    bool useKeyboard = true;

    glm::vec2 direction() const { return input_; }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    // The handle's offset from the centre in reference pixels (for drawing).
    glm::vec2 handleOffset() const;
    bool held() const { return pointer_ != kNone; }
    int pointerId() const { return pointer_; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onUpdate() override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    void follow(glm::vec2 screenPoint);
    void release();

    glm::vec2 input_{0.f};
    int pointer_ = kNone;
    bool keyboardDriven_ = false;
};

}  // namespace nh
