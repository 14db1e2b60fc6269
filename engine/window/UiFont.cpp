/*
 * Tries two fixed paths for DejaVu Sans in order and returns the first font that opens.
 */
#include "engine/window/UiFont.h"

#include <initializer_list>

namespace nh {

TTF_Font* openUiFont(int pointSize) {
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"})
        if (TTF_Font* f = TTF_OpenFont(path, pointSize)) return f;
    return nullptr;
}

}  // namespace nh
