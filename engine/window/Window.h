#pragma once
// The game in a window: SDL2 with an OpenGL 3.3 context, real time, the window's
// input and OpenAL sound, until the window closes or the game quits.
#include "engine/window/FrameView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace nh {

class GlRenderer;
class InputBackend;
class World;

// The frame just drawn, for reading it back.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // RGBA rows from the top.
    virtual std::vector<unsigned char> pixels() const = 0;
    // The fraction of the size the world was shaded at.
    virtual float renderScale() const = 0;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Night House";
    int maxFrames = 0;             // stop after this many frames (0: run until closed)
    std::string screenshotPath;    // with maxFrames: the last frame written as a PNG
    bool fixedFrameRate = false;   // simulated 60 fps instead of real time (for screenshots)
    // Steps the game on the simulated clock apart from drawing: as many whole frames
    // as real time has made due (at most 4 per drawn frame), so that a recorded
    // session plays at real speed and replays frame for frame.
    bool decoupledClock = false;
    bool mouseAsFinger = false;    // the left mouse button is one finger (the phone-shaped window)
    // Called before each frame's events are read, with the frame's number from 0
    // (tests push SDL events here).
    std::function<void(int frame)> onFrame;
    std::map<int, std::string> screenshots;  // frame number -> PNG written after that frame is drawn
    bool filmGrain = true;         // off for pictures compared with references
    bool drawInterface = true;     // false: the world only, no canvases or ads
    float renderScale = 0.35f;     // the world is shaded at this fraction of the size, then scaled up
    // Holds 60 fps by the scale: while frames take longer than 1/60 s of real time
    // the world is shaded at a lower scale (down to 0.25), and back up to
    // `renderScale` when there is time to spare (RenderScaleGovernor).
    bool adaptiveScale = false;
    // Called after each frame is drawn, before it is shown (frame from 1); the
    // frame can be read back then.
    std::function<void(int frame, const WindowFrame& drawn)> afterFrame;
    // Puts a backend in front of the window's input (the session recorder).
    std::function<std::unique_ptr<InputBackend>(std::unique_ptr<InputBackend>)> wrapInput;
    // Called after the last frame while the window and its input are still there.
    std::function<void(World&)> afterLastFrame;
};

// The phone-shaped window: 19.5:9, landscape.
constexpr int kPhoneWidth = 1170, kPhoneHeight = 540;

// Returns the exit status: 0 after a normal close, 1 when no window could be made.
int runWindow(World& world, const WindowOptions& options);

// An SDL window with an OpenGL 3.3 context and the renderer, shown on the display.
class WindowView : public FrameView {
public:
    // Null, with the reason in `why`, when no window or context can be made.
    static std::unique_ptr<WindowView> open(const std::string& title, int width, int height, std::string& why);
    ~WindowView() override;

    int width() const override;
    int height() const override;
    const char* kind() const override { return "window"; }
    void draw(World& world) override;
    bool screenshot(World& world, const std::string& path) override;
    // Only watches for the window being closed; `runWindow` hands events to the game.
    bool pumpEvents() override;

    SDL_Window* sdlWindow() const { return window_; }
    GlRenderer& renderer() const { return *renderer_; }
    // Draws without showing, so that the frame can still be read back.
    void render(World& world);
    void present();

private:
    WindowView() = default;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace nh
