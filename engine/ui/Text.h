#pragma once
// A line or block of text on the screen. Texts do not catch taps by default.
#include "engine/render/Color.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Widget.h"

#include <string>

namespace nh {

enum class TextAlignment { Left, Center, Right };

class Text : public Widget {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

    Color color = colors::white;
    int fontSize = 24;
    TextAlignment alignment = TextAlignment::Left;

private:
    friend void ui::registerUiTypes(content::Registry&);
    std::string text_;
};

}  // namespace nh
