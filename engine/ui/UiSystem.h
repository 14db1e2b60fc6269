#pragma once
// Routes pointers to widgets and keeps layouts current.
//
// In the input phase, right after the Input system has polled, each pointer
// press (the left mouse button as pointer -1, each finger by its id) is hit-tested
// against the widgets that take pointer events: canvases by sortOrder (higher
// first), within a canvas the later in hierarchy order (depth-first, later
// children over earlier ones and over their parent). The topmost widget hit
// wins; its object's PointerHandler components (active and enabled) get
// onPointerDown, or those of its nearest ancestor that has any. The same object
// gets onDrag while the pointer moves and onPointerUp when it is released,
// wherever that is.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"

#include <glm/glm.hpp>

#include <map>
#include <vector>

namespace nh {

class Widget;
class Canvas;
class InputField;
class LayoutGroup;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(World& world);
    SystemOrder order() const override { return SystemOrder::UiSystem; }

    // The topmost widget that takes pointer events at a screen point, or nullptr.
    Widget* raycast(glm::vec2 screenPoint) const;
    // Every widget that takes pointer events at the point, topmost first.
    std::vector<Widget*> raycastAll(glm::vec2 screenPoint) const;
    // Shown canvases, bottom first (the order the frontend draws them).
    std::vector<Canvas*> canvasesInDrawOrder() const;
    // Whether a press of this pointer is held on a widget now.
    bool isPointerOverWidget(int pointerId) const;
    // The object holding the pointer's press, or nullptr.
    SceneObject* pressTarget(int pointerId) const;

    InputField* focusedField() const;
    void setFocusedField(InputField* field);

    // Lays out every active LayoutGroup now (the render phase does it too).
    void layoutAll();
    void addLayoutGroup(LayoutGroup* group);
    void removeLayoutGroup(LayoutGroup* group);

    void onInput(World& world) override;
    void onRender(World& world) override;

private:
    struct Press {
        Ref<SceneObject> target;
        glm::vec2 pressPosition{0.f};
        glm::vec2 lastPosition{0.f};
    };
    void down(int pointerId, glm::vec2 p);
    void move(int pointerId, glm::vec2 p);
    void up(int pointerId, glm::vec2 p);

    World* world_;
    std::map<int, Press> presses_;
    Ref<InputField> focused_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;
    std::vector<Ref<LayoutGroup>> layoutScratch_;
    std::vector<PointerChange> changesScratch_;
};

}  // namespace nh
