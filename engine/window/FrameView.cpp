/*
 * Opens the view a run is drawn in, trying a window before an offscreen buffer, and saves the
 * current frame buffer as a PNG.
 */
#include "engine/window/FrameView.h"

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/window/OffscreenView.h"
#include "engine/window/Window.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace nh {

std::unique_ptr<FrameView> openFrameView(World& world, bool preferWindow, int width, int height, std::string& why) {
    std::unique_ptr<FrameView> view;
    if (preferWindow) {
        std::string windowWhy;
        view = WindowView::open("Night House", width, height, windowWhy);
        if (!view) why = "no window (" + windowWhy + ")";
    }
    // Reached when no window was wanted or none opened. In the second case `why` keeps the
    // window's reason even if the offscreen view then succeeds.
    if (!view) {
        std::string offscreenWhy;
        view = OffscreenView::open(width, height, offscreenWhy);
        if (!view) why += (why.empty() ? "" : "; ") + ("no offscreen frame buffer (" + offscreenWhy + ")");
    }
    if (view) world.system<Screen>().setSize(view->width(), view->height());
    return view;
}

bool writeFramePng(const std::string& path, int width, int height) {
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The picture is opaque whatever the interface's blending left in alpha.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    // OpenGL's first row is the bottom one. The flag is global to stb, so other writers must set
    // their own.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

}  // namespace nh
