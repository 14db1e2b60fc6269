// A window module as another build of the program would make it: its table has
// another version.
#include "engine/window/WindowEntry.h"

extern "C" const nh::WindowEntry* nh_window_entry() {
    static const nh::WindowEntry entry{nh::kWindowEntryVersion + 1};
    return &entry;
}
