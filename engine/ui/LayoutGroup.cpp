#include "engine/ui/LayoutGroup.h"

#include "engine/core/World.h"
#include "engine/math/Vectors.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {
constexpr int kMaxColumns = 1 << 20;
}

void LayoutGroup::layout() {
    auto* own = getComponent<RectTransform>();
    if (!own) own = &object().addComponent<RectTransform>();
    const glm::vec2 area = own->rectInCanvas().size;
    const float left = padding.x, top = padding.z;
    const float inner = area.x - padding.x - padding.y;

    int perRow = columns;
    if (direction == LayoutDirection::Grid && perRow <= 0) {
        const float step = cellSize.x + spacing;
        // A tiny cell would give more columns than an int holds; a grid never needs more than children.
        perRow = step > 0.f ? math::clampToInt(std::floor((inner + spacing) / step), 1, kMaxColumns) : 1;
    }

    float x = left, y = top;
    int index = 0;
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf() || child->destroying()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) rt = &child->addComponent<RectTransform>();
        glm::vec2 size = rt->sizeDelta;
        if (rt->anchorMin != rt->anchorMax) size = rt->rectInCanvas().size;  // stretched children keep their span
        if (cellSize.x > 0.f) size.x = cellSize.x;
        if (cellSize.y > 0.f) size.y = cellSize.y;

        if (direction == LayoutDirection::Grid) {
            const int col = index % perRow, row = index / perRow;
            x = left + static_cast<float>(col) * (size.x + spacing);
            y = top + static_cast<float>(row) * (size.y + spacing);
        }
        // Boxes hang from the container's top-left corner.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.f, 1.f);
        rt->pivot = glm::vec2(0.f, 1.f);
        rt->sizeDelta = size;
        rt->anchoredPosition = glm::vec2(x, -y);

        if (direction == LayoutDirection::Horizontal) x += size.x + spacing;
        if (direction == LayoutDirection::Vertical) y += size.y + spacing;
        ++index;
    }
}

void LayoutGroup::onEnable() { world().system<UiSystem>().addLayoutGroup(this); }
void LayoutGroup::onDisable() {
    // findSystem: while the world is torn down no system may be made anew.
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeLayoutGroup(this);
}

}  // namespace nh
