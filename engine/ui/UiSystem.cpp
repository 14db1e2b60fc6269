// Pointer routing. Hit tests walk the shown canvases from the top layer down and,
// within a canvas, its widgets from the last drawn to the first; the first widget
// that takes pointer events and contains the point wins. The press is then bound
// to the object whose handlers received it, so drags and the release go there
// even when the pointer has left the widget (a finger lifted off the joystick
// must still release it).
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace nh {

namespace {

// Widgets of a canvas in drawing order, leaving out nested canvases (their own layers).
void collectWidgets(SceneObject& o, const Canvas& canvas, std::vector<Widget*>& out) {
    if (!o.activeInHierarchy() || o.destroying()) return;
    if (Canvas* c = o.getComponent<Canvas>(); c && c != &canvas) return;
    for (auto* w : o.getComponents<Widget>()) out.push_back(w);
    for (SceneObject* ch : o.children()) collectWidgets(*ch, canvas, out);
}

std::vector<PointerHandler*> handlersOn(SceneObject& o) {
    std::vector<PointerHandler*> out;
    for (auto& c : o.components())
        if (!c->destroying() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    return out;
}

// The hit object, or its nearest ancestor with a live handler.
SceneObject* handlerTarget(SceneObject& hit) {
    for (SceneObject* o = &hit; o; o = o->parent())
        if (!handlersOn(*o).empty()) return o;
    return nullptr;
}

template <typename Fn>
void deliver(SceneObject* target, Fn&& fn) {
    if (!target) return;
    for (PointerHandler* h : handlersOn(*target)) {
        try {
            fn(*h);
        } catch (const std::exception& ex) {
            log::error("UI: pointer handler on '{}' threw: {}", target->name(), ex.what());
        } catch (...) {
            log::error("UI: pointer handler on '{}' threw", target->name());
        }
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(&world) {}

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : world_->findAll<Canvas>())
        if (c->isShown()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

std::vector<Widget*> UiSystem::raycastAll(glm::vec2 p) const {
    std::vector<Widget*> hits;
    auto canvases = canvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Widget*> widgets;
        collectWidgets((*it)->object(), **it, widgets);
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w)
            if ((*w)->takesPointerEvents() && (*w)->containsScreenPoint(p)) hits.push_back(*w);
    }
    return hits;
}

Widget* UiSystem::raycast(glm::vec2 p) const {
    auto canvases = canvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Widget*> widgets;
        collectWidgets((*it)->object(), **it, widgets);
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w)
            if ((*w)->takesPointerEvents() && (*w)->containsScreenPoint(p)) return *w;
    }
    return nullptr;
}

bool UiSystem::isPointerOverWidget(int pointerId) const { return presses_.count(pointerId) != 0; }

SceneObject* UiSystem::pressTarget(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

InputField* UiSystem::focusedField() const { return focused_.get(); }

void UiSystem::setFocusedField(InputField* field) {
    InputField* old = focused_.get();
    focused_ = field;
    if (old && old != field) old->deactivateInputField();
}

void UiSystem::down(int pointerId, glm::vec2 p) {
    if (presses_.count(pointerId)) up(pointerId, p);  // a lost release: end the old press first
    Widget* hit = raycast(p);
    if (InputField* f = focused_.get(); f && (!hit || (&hit->object() != &f->object())))
        f->deactivateInputField();
    if (!hit) return;
    SceneObject* target = handlerTarget(hit->object());
    presses_[pointerId] = Press{Ref<SceneObject>(target), p, p};
    PointerEvent e{pointerId, p, p, glm::vec2(0.f), target};
    deliver(target, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiSystem::move(int pointerId, glm::vec2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press& press = it->second;
    PointerEvent e{pointerId, p, press.pressPosition, p - press.lastPosition, press.target.get()};
    press.lastPosition = p;
    deliver(press.target.get(), [&](PointerHandler& h) { h.onDrag(e); });
}

void UiSystem::up(int pointerId, glm::vec2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press press = it->second;
    presses_.erase(it);
    PointerEvent e{pointerId, p, press.pressPosition, p - press.lastPosition, press.target.get()};
    deliver(press.target.get(), [&](PointerHandler& h) { h.onPointerUp(e); });
}

void UiSystem::onInput(World& world) {
    auto& input = world.system<Input>();
    layoutAll();  // hit tests see this frame's layout, including items added last frame
    // Copied: a handler may feed the Input system more events. The scratch list keeps
    // its capacity, so a steady frame allocates nothing.
    changesScratch_.assign(input.pointerChanges().begin(), input.pointerChanges().end());
    for (const auto& c : changesScratch_) {
        switch (c.kind) {
        case PointerChange::Kind::Down: down(c.pointerId, c.position); break;
        case PointerChange::Kind::Move: move(c.pointerId, c.position); break;
        case PointerChange::Kind::Up: up(c.pointerId, c.position); break;
        }
    }
}

void UiSystem::addLayoutGroup(LayoutGroup* group) {
    for (auto& g : layoutGroups_)
        if (g.get() == group) return;
    layoutGroups_.emplace_back(group);
}

void UiSystem::removeLayoutGroup(LayoutGroup* group) {
    std::erase_if(layoutGroups_, [group](const Ref<LayoutGroup>& g) { return !g || g.get() == group; });
}

void UiSystem::layoutAll() {
    std::erase_if(layoutGroups_, [](const Ref<LayoutGroup>& g) { return !g; });
    // Copied (a layout may add or remove groups) into a list that keeps its capacity.
    layoutScratch_.assign(layoutGroups_.begin(), layoutGroups_.end());
    for (auto& g : layoutScratch_)
        if (g && g->isActiveAndEnabled()) g->layout();
    layoutScratch_.clear();
}

void UiSystem::onRender(World&) { layoutAll(); }

}  // namespace nh
