#pragma once
// The nighthouse command line: play, run, check, --version, --help, --prefs.
#include <functional>
#include <iosfwd>
#include <string>

namespace nh {
class World;
}

namespace nh::content {
class Registry;
}

namespace nh::app {

struct PlayOptions {
    std::string scene;
    std::string prefsFile;   // empty: the user's store (a fresh one in memory when recording)
    int frames = 0;          // stop after this many frames (0: until the window closes)
    std::string screenshot;  // with frames: the last frame as a PNG
    // Writes the session as a scenario that replays it headless to the same end: the
    // scene, frame rate and seed, the input frame by frame, and the final $digest.
    std::string record;
    bool phone = false;                     // a phone-shaped window where the mouse is one finger
    std::function<void(int frame)> onFrame;  // see WindowOptions (tests push SDL events)
};

// The game in a window; the exit status.
int playInWindow(content::Registry& registry, const PlayOptions& options, std::ostream& err);

// Runs the command line and returns the exit status.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace nh::app
