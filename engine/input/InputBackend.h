#pragma once
// Where input comes from. The Input system polls its backend once per frame, in
// the frame's input phase; the backend hands over every event that arrived since
// the previous poll, in the order they happened. The scripted backend serves
// tests and headless runs; the window backend reads the window's events.
#include "engine/input/InputEvent.h"

#include <vector>

namespace nh {

enum class CursorLockMode { None, Locked, Confined };

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends this frame's events to `out`.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // The cursor state the game asked for, so a window can grab and hide its pointer.
    // Locked: the pointer is hidden and captured, and its motion arrives as MouseDelta events.
    virtual void applyCursor(CursorLockMode mode, bool visible) {}
    // A short rumble of the gamepad used last; strength 0..1.
    virtual void rumble(float strength, float seconds) {}
};

}  // namespace nh
