#pragma once
// Lines of text drawn as coverage masks (SDL2_ttf with DejaVu Sans), for pictures
// drawn on the processor such as the level's map.
#include <memory>
#include <string>
#include <vector>

namespace nh {

// One line of text: `alpha` holds width × height coverage values, rows from the top.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> alpha;
};

// Reached only through this interface, so that a program holding one needs none of
// the font code linked in (it comes with the window module).
class TextPainter {
public:
    // Null when the font library cannot start.
    static std::unique_ptr<TextPainter> open();
    virtual ~TextPainter() = default;

    // False, with `out` empty, for empty text or when no font of that size opens.
    virtual bool paint(const std::string& text, int size, TextMask& out) = 0;
};

}  // namespace nh
