#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace nh {

float Canvas::scaleFactor() const {
    const glm::vec2 screen = world().system<Screen>().size();
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    // A blend in log space, so that a screen twice as wide and half as high keeps scale 1 at 0.5.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const { return world().system<Screen>().size() / scaleFactor(); }

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        for (auto* c : p->getComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

void Canvas::onCreate() { world().system<UiSystem>(); }

}  // namespace nh
