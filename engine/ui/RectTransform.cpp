// Rectangles are worked out from the root down each time they are asked for:
// UI trees are shallow and the answers are needed only for hit tests, layout and
// drawing, so nothing is cached that could go stale when a parent moves.
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace nh {

namespace {

// The outermost canvas above (or on) the object: it fills the screen and sets the scale.
Canvas* rootCanvas(const SceneObject& o) {
    Canvas* found = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) found = c;
    return found;
}

glm::vec2 fullSize(const SceneObject& o) {
    if (Canvas* c = rootCanvas(o)) return c->size();
    return o.world().system<Screen>().size();
}

Rect rectOf(const SceneObject& o);

Rect parentRect(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<RectTransform>() || p->getComponent<Canvas>()) return rectOf(*p);
    }
    return {glm::vec2(0.f), fullSize(o)};
}

Rect rectOf(const SceneObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    auto* canvas = o.getComponent<Canvas>();
    // A root canvas fills the screen; nested canvases are placed like any other rectangle.
    if (canvas && rootCanvas(o) == canvas) return {glm::vec2(0.f), canvas->size()};
    Rect pr = parentRect(o);
    if (!rt) return pr;
    const glm::vec2 a0 = pr.min + pr.size * rt->anchorMin;
    const glm::vec2 a1 = pr.min + pr.size * rt->anchorMax;
    const glm::vec2 size = (a1 - a0) + rt->sizeDelta;
    const glm::vec2 pivotPos = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
    return {pivotPos - size * rt->pivot, size};
}

}  // namespace

void RectTransform::setFixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::setStretch() {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    anchoredPosition = glm::vec2(0.f);
    sizeDelta = glm::vec2(0.f);
}

Canvas* RectTransform::canvas() const {
    for (const SceneObject* p = &object(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::rectInCanvas() const { return rectOf(object()); }

Rect RectTransform::screenRect() const {
    Rect r = rectInCanvas();
    Canvas* root = rootCanvas(object());
    const float s = root ? root->scaleFactor() : 1.f;
    return {r.min * s, r.size * s};
}

}  // namespace nh
