/*
 * Gathers the window code's entry points in one constant table, built on the first call and shared
 * afterwards.
 */
#include "engine/window/WindowEntry.h"

#ifndef NH_VERSION
#define NH_VERSION "0.0.0"
#endif

extern "C" const nh::WindowEntry* nh_window_entry() {
    static const nh::WindowEntry entry{nh::kWindowEntryVersion, sizeof(nh::WindowEntry), NH_VERSION,
                                       &nh::runWindow, &nh::openFrameView, &nh::TextPainter::open};
    return &entry;
}
