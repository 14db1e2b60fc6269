/*
 * Answers where a widget is, whether it shows and whether it takes pointers, by walking from its
 * own object up through the parents. The nearest Canvas decides visibility, while the enabled
 * CanvasGroups on the way are combined.
 */
#include "engine/ui/Widget.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace nh {

// Adds the transform on first use, so asking for a screen rectangle can change the object.
RectTransform& Widget::rectTransform() {
    if (auto* rt = getComponent<RectTransform>()) return *rt;
    return object().addComponent<RectTransform>();
}

Canvas* Widget::canvas() const {
    for (const SceneObject* p = &object(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

Rect Widget::screenRect() { return rectTransform().screenRect(); }

namespace {
template <typename Fn>
void forEachGroup(const SceneObject& o, Fn&& fn) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

// Two groups at 0.5 give 0.25; with no enabled group the result is 1.
float Widget::groupAlpha() const {
    float a = 1.f;
    forEachGroup(object(), [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool Widget::groupsInteractable() const {
    bool ok = true;
    forEachGroup(object(), [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool Widget::groupsBlockRaycasts() const {
    bool ok = true;
    forEachGroup(object(), [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

bool Widget::visible() const {
    if (!isActiveAndEnabled()) return false;
    // A widget with no Canvas above it is never visible.
    Canvas* c = canvas();
    return c && c->isShown();
}

bool Widget::takesPointerEvents() const { return raycastTarget && visible() && groupsBlockRaycasts(); }

void Widget::onCreate() { world().system<UiSystem>(); }

}  // namespace nh
