#pragma once
// The interface's typeface (DejaVu Sans), wherever the system keeps it: the one
// place that knows its files, for the window's text and the text of pictures drawn
// on the processor.
#include <SDL_ttf.h>

namespace nh {

// The typeface at a point size, the caller's to close; null when it is not
// installed or SDL_ttf has not been started.
TTF_Font* openUiFont(int pointSize);

}  // namespace nh
