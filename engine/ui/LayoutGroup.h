#pragma once
// A container that places its active children, in child order (the order they
// were created or attached), one after another: in a row, a column or a grid of
// cells. It sets each child's RectTransform to a fixed box inside its own
// rectangle. The UI system lays out every active group before drawing; layout()
// does it at once.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace nh {

enum class LayoutDirection { Horizontal, Vertical, Grid };

class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Horizontal;
    glm::vec4 padding{0.f};   // left, right, top, bottom
    float spacing = 0.f;      // between children (both axes in a grid)
    // Size of each child's box; components of 0 keep the child's own size on that axis.
    glm::vec2 cellSize{0.f};
    int columns = 0;          // grid only: cells per row (0: as many as fit)

    void layout();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace nh
