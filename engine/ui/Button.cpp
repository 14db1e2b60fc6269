#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace nh {

bool Button::isInteractable() const { return interactable && isActiveAndEnabled() && groupsInteractable(); }

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!isInteractable() || pressed()) return;
    pressedBy_ = e.pointerId;
}

void Button::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pressedBy_) return;
    pressedBy_ = kNone;
    // A click needs the release over this button (or a widget inside it) too.
    Widget* hit = world().system<UiSystem>().raycast(e.position);
    if (!hit) return;
    SceneObject& over = hit->object();
    if (&over == &object() || over.isDescendantOf(object())) click();
}

void Button::onDisable() { pressedBy_ = kNone; }

}  // namespace nh
