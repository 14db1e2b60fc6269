#pragma once
// The touch area of the game screen that turns the view: each frame it measures how
// far the pointer that pressed it has moved since the previous frame.
#include "engine/core/Component.h"
#include "engine/input/PointerEvent.h"

#include <glm/glm.hpp>

namespace game {

class FixedTouchField : public nh::Component, public nh::PointerHandler {
public:
    glm::vec2 TouchDist{0.f};   // pixels moved since the previous frame; zero while not pressed
    glm::vec2 PointerOld{0.f};  // the pointer position of the previous frame
    int PointerId = 0;          // -1 the left mouse button, else the finger id
    bool Pressed = false;

    void OnPointerDown(const nh::PointerEvent& eventData);
    void OnPointerUp(const nh::PointerEvent& eventData);

    void onStart() override;
    // A field switched off while a finger holds it forgets the drag, so the finger
    // does not go on turning the view once the field is back.
    void onDisable() override;

    void onPointerDown(const nh::PointerEvent& e) override { OnPointerDown(e); }
    void onPointerUp(const nh::PointerEvent& e) override { OnPointerUp(e); }

private:
    void MyUpdate();
};

}  // namespace game
