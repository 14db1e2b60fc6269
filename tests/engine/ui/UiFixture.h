#pragma once
// A world with a screen-sized canvas (scale 1 at the default 1280 x 720) and helpers
// that place widgets by their bottom-left corner and size in screen pixels.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <string>
#include <vector>

namespace uitest {

// Records the pointer events its object receives.
struct Recorder : nh::Component, nh::PointerHandler {
    std::vector<std::string> events;
    std::vector<int> ids;
    void onPointerDown(const nh::PointerEvent& e) override { events.push_back("down"); ids.push_back(e.pointerId); }
    void onPointerUp(const nh::PointerEvent& e) override { events.push_back("up"); ids.push_back(e.pointerId); }
    void onDrag(const nh::PointerEvent& e) override { events.push_back("drag"); ids.push_back(e.pointerId); }
};

inline void place(nh::SceneObject& o, glm::vec2 min, glm::vec2 size) {
    auto* rt = o.getComponent<nh::RectTransform>();
    if (!rt) rt = &o.addComponent<nh::RectTransform>();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.f);
    rt->pivot = glm::vec2(0.f);
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
}

struct UiWorld {
    nh::World world;
    nh::SceneObject& canvasObject = world.createObject("Canvas");
    nh::Canvas& canvas = canvasObject.addComponent<nh::Canvas>();
    nh::ScriptedInputBackend& input = world.system<nh::Input>().scripted();

    nh::SceneObject& canvasAt(const std::string& name, int sortOrder) {
        auto& o = world.createObject(name);
        o.addComponent<nh::Canvas>().sortOrder = sortOrder;
        return o;
    }
    // An image with a recorder under `parent` (default: the canvas).
    nh::SceneObject& panel(const std::string& name, glm::vec2 min, glm::vec2 size, nh::SceneObject* parent = nullptr) {
        auto& o = world.createObject(name, parent ? parent : &canvasObject);
        place(o, min, size);
        o.addComponent<nh::Image>();
        o.addComponent<Recorder>();
        return o;
    }
    void tap(glm::vec2 p) {
        input.click(p);
        world.runFrames(2);
    }
};

inline const std::vector<std::string>& eventsOf(nh::SceneObject& o) { return o.getComponent<Recorder>()->events; }

}  // namespace uitest
