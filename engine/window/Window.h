#pragma once
// The game in a window: SDL2 with an OpenGL 3.3 context, real time, the window's
// input and OpenAL sound, until the window closes or the game quits.
#include <functional>
#include <map>
#include <string>

namespace nh {

class World;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Night House";
    int maxFrames = 0;             // stop after this many frames (0: run until closed)
    std::string screenshotPath;    // with maxFrames: the last frame written as a PNG
    bool fixedFrameRate = false;   // simulated 60 fps instead of real time (for screenshots)
    bool mouseAsFinger = false;    // the left mouse button is one finger (the phone-shaped window)
    // Called before each frame's events are read, with the frame's number from 0
    // (tests push SDL events here).
    std::function<void(int frame)> onFrame;
    std::map<int, std::string> screenshots;  // frame number -> PNG written after that frame is drawn
};

// The phone-shaped window: 19.5:9, landscape.
constexpr int kPhoneWidth = 1170, kPhoneHeight = 540;

// Returns the exit status: 0 after a normal close, 1 when no window could be made.
int runWindow(World& world, const WindowOptions& options);

}  // namespace nh
