#pragma once
// The game in a window: SDL2 with an OpenGL 3.3 context, real time, the window's
// input and OpenAL sound, until the window closes or the game quits.
#include <functional>
#include <string>
#include <vector>

namespace nh {

class World;

// The frame just drawn, for reading it back.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // RGBA rows from the top.
    virtual std::vector<unsigned char> pixels() const = 0;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Night House";
    int maxFrames = 0;             // stop after this many frames (0: run until closed)
    std::string screenshotPath;    // with maxFrames: the last frame written as a PNG
    bool fixedFrameRate = false;   // simulated 60 fps instead of real time (for screenshots)
    bool filmGrain = true;         // off for pictures compared with references
    bool drawInterface = true;     // false: the world only, no canvases or ads
    float renderScale = 0.4f;      // the world is shaded at this fraction of the size, then scaled up
    // Called after each frame is drawn, before it is shown (frame from 1); the
    // frame can be read back then.
    std::function<void(int frame, const WindowFrame& drawn)> afterFrame;
};

// Returns the exit status: 0 after a normal close, 1 when no window could be made.
int runWindow(World& world, const WindowOptions& options);

}  // namespace nh
