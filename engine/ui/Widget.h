#pragma once
// Base of the on-screen interface components (images, texts, buttons, sliders,
// input fields, the joystick). A widget belongs to the nearest Canvas among its
// object's ancestors and is placed by its object's RectTransform.
//
// A widget takes pointer events when it is active and enabled, its raycastTarget
// is set, its canvas is enabled and no CanvasGroup above it has blocksRaycasts
// off. The UI system delivers a press to the PointerHandler components of the
// hit widget's object, or of its nearest ancestor that has any.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace nh {

class Canvas;

class Widget : public Component {
public:
    // Whether this widget catches taps. Images default to true; texts to false.
    bool raycastTarget = true;

    RectTransform& rectTransform();
    Canvas* canvas() const;
    Rect screenRect();
    bool containsScreenPoint(glm::vec2 p) { return screenRect().contains(p); }

    // Product of the alphas of the CanvasGroups on this object and its ancestors.
    float groupAlpha() const;
    // False when a CanvasGroup on this object or an ancestor is not interactable.
    bool groupsInteractable() const;
    // False when a CanvasGroup on this object or an ancestor does not block raycasts.
    bool groupsBlockRaycasts() const;
    // Active, enabled, on an enabled canvas, raycastTarget set, not let through by a group.
    bool takesPointerEvents() const;
    // Active and enabled, on an enabled canvas (what the frontend draws).
    bool visible() const;

    void onCreate() override;  // makes sure the UI system routes pointers
};

}  // namespace nh
