#pragma once
// The window, its OpenGL drawing, SDL input, text and the sound device live in a
// module of their own (nighthouse-window.so, beside the executable), so that the
// commands that draw nothing (run, check, autoplay, --version) start without
// loading SDL, its display and sound servers' libraries, OpenGL or OpenAL. The commands
// that draw or open a window reach that code through here.
#include <memory>
#include <string>

namespace nh {
class FrameView;
class World;
struct WindowEntry;
}  // namespace nh

namespace nh::app {

class WindowModule {
public:
    // The file name of the module, looked for only in the executable's own folder.
    static constexpr const char* kFileName = "nighthouse-window.so";

    // The window code: the copy linked into this program when there is one (the
    // tests), else the module beside the executable, loaded at the first call. Null,
    // with the reason in `why`, when the module is missing or of another build;
    // every later call gives the same answer.
    static const WindowEntry* entry(std::string& why);

    // openFrameView through the module; null, with the reason, when it cannot load.
    static std::unique_ptr<FrameView> openFrameView(World& world, bool preferWindow, int width, int height,
                                                    std::string& why);
};

}  // namespace nh::app
