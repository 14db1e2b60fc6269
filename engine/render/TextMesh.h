#pragma once
// Text drawn in the world, facing along its object's forward axis.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTypes.h"

#include <string>

namespace nh {

class TextMesh : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

    Color color = colors::white;
    int fontSize = 0;           // 0: the font's own size
    float characterSize = 1.f;  // world units per font unit

private:
    friend void render::registerRenderTypes(content::Registry&);
    std::string text_;
};

}  // namespace nh
