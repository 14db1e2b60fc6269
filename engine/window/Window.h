#pragma once
// The game in a window: SDL2 with an OpenGL 3.3 context, real time, the window's
// input and OpenAL sound, until the window closes or the game quits.
#include "engine/window/FrameView.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace nh {

class GlRenderer;
class InputBackend;
class World;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Night House";
    int maxFrames = 0;             // stop after this many frames (0: run until closed)
    std::string screenshotPath;    // with maxFrames: the last frame written as a PNG
    // Steps the game on the simulated clock (the world's frame rate) instead of real
    // time: as many whole frames as real time has made due, at most 4 per drawn frame,
    // so that drawing and the game's frames are apart and a session can be replayed.
    bool fixedFrameRate = false;
    // Puts a backend in front of the window's input (the session recorder).
    std::function<std::unique_ptr<InputBackend>(std::unique_ptr<InputBackend>)> wrapInput;
    // Called before the window's events are read, once per drawn frame (tests push events).
    std::function<void(World&)> beforeEvents;
    // Called after the last frame while the window and its input are still there.
    std::function<void(World&)> afterLastFrame;
};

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
