/*
 * Replaces the stored width and height together, or leaves both untouched after a warning.
 */
#include "engine/input/Screen.h"

#include "engine/core/Log.h"

namespace nh {

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        log::warn("Screen: size {}x{} refused", width, height);
        return;
    }
    width_ = width;
    height_ = height;
}

}  // namespace nh
