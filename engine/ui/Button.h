#pragma once
// A button: a click (press and release over the same button, by one pointer)
// runs its onClick action list, while the button is interactable, active and
// enabled, and no CanvasGroup above it is non-interactable. The button's own
// object catches the taps through its raycastTarget or through an Image on it or
// below it; a press on such an image reaches the button.
#include "engine/core/ActionList.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Widget.h"

namespace nh {

class Button : public Widget, public PointerHandler {
public:
    bool interactable = true;
    ActionList onClick;

    // Interactable, active and enabled, and every group above interactable.
    bool isInteractable() const;
    // Runs onClick as a click would (nothing when not interactable).
    void click();
    // Whether a pointer is pressing the button now.
    bool pressed() const { return pressedBy_ != kNone; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    int pressedBy_ = kNone;
};

}  // namespace nh
