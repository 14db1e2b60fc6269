#pragma once
// The screen-space rectangle of a UI object, in reference pixels of its canvas.
// The rectangle is placed inside its parent's rectangle (the nearest ancestor
// with a RectTransform, or the whole canvas): the anchors are fractions of the
// parent rectangle, the size adds to the anchored span, the anchored position
// moves the pivot from the anchors' reference point.
//
//   anchors both (0.5, 0.5), size (200, 80), position (0, 0): a 200 x 80 box in the middle.
//   anchors (0, 0)-(1, 1), size (0, 0): fills the parent.
//
// Widgets add one to their object when they are first asked for their rectangle.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace nh {

class Canvas;

// An axis-aligned rectangle: min corner and size.
struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // Convenience: anchors at one point with a fixed size.
    void setFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Anchors (0,0)-(1,1), no offsets: fills the parent.
    void setStretch();

    // The nearest Canvas on this object or an ancestor (active or not), or nullptr.
    Canvas* canvas() const;
    // This rectangle in its canvas's reference pixels (origin bottom-left).
    Rect rectInCanvas() const;
    // This rectangle in screen pixels.
    Rect screenRect() const;
    bool containsScreenPoint(glm::vec2 screenPoint) const { return screenRect().contains(screenPoint); }
};

}  // namespace nh
