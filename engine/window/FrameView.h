#pragma once
// Where a run is drawn: a window on the display, or an offscreen frame buffer
// when there is no display. Both draw with GlRenderer and can write the frame
// they draw as a PNG.
#include <memory>
#include <string>

namespace nh {

class World;

class FrameView {
public:
    virtual ~FrameView() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // "window" or "offscreen".
    virtual const char* kind() const = 0;
    // Draws the world's current state and shows it.
    virtual void draw(World& world) = 0;
    // Draws the world's current state and writes that frame to a PNG file.
    virtual bool screenshot(World& world, const std::string& path) = 0;
    // Handles the window's pending events; false once the window was closed.
    virtual bool pumpEvents() { return true; }
};

// A window when `preferWindow` and a display can open one, else an offscreen
// frame buffer (EGL without a display). Null, with the reasons in `why`, when
// neither works. Sets the world's screen size to the view's.
std::unique_ptr<FrameView> openFrameView(World& world, bool preferWindow, int width, int height, std::string& why);

// Writes RGBA pixels read bottom-up from OpenGL as a PNG.
bool writeFramePng(const std::string& path, int width, int height);

}  // namespace nh
