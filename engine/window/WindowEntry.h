#pragma once
// The window's code as one table of entry points. The `nighthouse` executable
// links none of the window, OpenGL, SDL input, text or sound device code, nor the libraries
// under them: the commands that draw or open a window load a module with this
// code (app/module/WindowModule) and reach it through this table. Programs that
// link engine/window themselves (the tests) find the same table linked in.
#include "engine/window/FrameView.h"
#include "engine/window/TextPainter.h"
#include "engine/window/Window.h"

#include <cstddef>
#include <memory>
#include <string>

namespace nh {

// Raised whenever the table changes, so that a module of another build is refused.
inline constexpr int kWindowEntryVersion = 1;

struct WindowEntry {
    int version = kWindowEntryVersion;
    std::size_t size = sizeof(WindowEntry);
    const char* build = "";  // the project version the module was built with
    int (*runWindow)(World& world, const WindowOptions& options) = nullptr;
    std::unique_ptr<FrameView> (*openFrameView)(World& world, bool preferWindow, int width, int height,
                                                std::string& why) = nullptr;
    std::unique_ptr<TextPainter> (*openTextPainter)() = nullptr;
};

}  // namespace nh

// The table of this build's window code; the one symbol the module is looked up by.
extern "C" const nh::WindowEntry* nh_window_entry();
