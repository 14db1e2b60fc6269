/*
 * Finds the table of window functions, either linked in or loaded from a shared library beside the
 * executable, and refuses one that does not match this build. entry() runs load() once and keeps
 * the outcome; load() passes whatever table it finds through check(). openFrameView() goes through
 * entry(), so it shares the same kept answer.
 */
#include "app/module/WindowModule.h"

#include "app/module/ProgramFolder.h"
#include "engine/window/WindowEntry.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#ifndef NH_VERSION
#define NH_VERSION "0.0.0"
#endif

// Defined only where engine/window is linked in; null in the executable.
extern "C" const nh::WindowEntry* nh_window_entry() __attribute__((weak));

namespace nh::app {

namespace {

// Either entry is set, or it is null and why holds the reason.
struct Loaded {
    const WindowEntry* entry = nullptr;
    std::string why;
};

Loaded check(const WindowEntry* entry, const std::string& file) {
    // The order matters: version and size are compared before the later fields are read, because a
    // table with another layout could not be read through this struct. The build text is tested
    // for null before strcmp.
    if (!entry || entry->version != kWindowEntryVersion || entry->size != sizeof(WindowEntry) || !entry->build ||
        std::strcmp(entry->build, NH_VERSION) != 0 || !entry->runWindow || !entry->openFrameView ||
        !entry->openTextPainter)
        return {nullptr, "the window module " + file + " belongs to another build of nighthouse (" NH_VERSION
                         "); build the two together"};
    return {entry, {}};
}

Loaded load() {
    // This tests the address of the weak symbol, which is null when nothing defines it; calling it
    // untested would jump to null.
    if (nh_window_entry) return check(nh_window_entry(), "linked into this program");
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) return {nullptr, "the folder of the executable is unknown, so its window module cannot be found"};
    const std::string file = (folder / WindowModule::kFileName).string();
    // An absolute path: the loader looks nowhere else.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror() may return null, which std::string cannot be built from, so the file name
        // takes its place.
        const char* reason = dlerror();
        return {nullptr, "the window module could not be loaded: " + std::string(reason ? reason : file)};
    }
    // The module stays loaded until the program ends: its code runs until then.
    using EntryFunction = const WindowEntry* (*)();
    auto* function = reinterpret_cast<EntryFunction>(dlsym(handle, "nh_window_entry"));
    if (!function) return {nullptr, "the window module " + file + " is not a nighthouse window module"};
    return check(function(), file);
}

}  // namespace

const WindowEntry* WindowModule::entry(std::string& why) {
    // A static local is initialised once, even with several threads calling, so a failed load is
    // kept as well and not retried.
    static const Loaded loaded = load();
    // On success why is left as the caller passed it.
    if (!loaded.entry) why = loaded.why;
    return loaded.entry;
}

std::unique_ptr<FrameView> WindowModule::openFrameView(World& world, bool preferWindow, int width, int height,
                                                       std::string& why) {
    const WindowEntry* window = entry(why);
    // When window is null, entry() has already written the reason into why.
    return window ? window->openFrameView(world, preferWindow, width, height, why) : nullptr;
}

}  // namespace nh::app
