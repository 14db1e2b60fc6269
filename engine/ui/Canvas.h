#pragma once
// A screen-space canvas: the root of a piece of on-screen interface. Its widgets
// are laid out in reference pixels (default 1280 x 720) and scaled to the screen
// (matchWidthOrHeight 0 scales by width, 1 by height, between them a blend).
// Disabling the canvas hides its widgets and lets taps through. Canvases with a
// higher sortOrder are drawn over and hit before those with a lower one; equal
// orders go by hierarchy order (later on top). A canvas nested in another counts
// as its own layer with its own sortOrder.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace nh {

class Canvas final : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel at the current screen size.
    float scaleFactor() const;
    // The canvas size in reference pixels (the screen divided by the scale factor).
    glm::vec2 size() const;
    // Enabled, active, and every canvas above it enabled.
    bool isShown() const;

    void onCreate() override;  // makes sure the UI system routes pointers
};

}  // namespace nh
