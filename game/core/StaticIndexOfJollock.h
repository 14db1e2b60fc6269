#pragma once
// The difficulty mode of the whole run: 0 ghost, 1 baby, 2 adult, 3 nightmare.
// Written by the mode screen; read by the few components that change with the mode.
#include "game/core/Jollock.h"

namespace game {

class StaticIndexOfJollock {
public:
    StaticIndexOfJollock() = delete;

    static constexpr int kGhost = 0;
    static constexpr int kBaby = 1;
    static constexpr int kAdult = 2;
    static constexpr int kNightmare = 3;

    // Baby until the mode screen says otherwise; scene loads leave it alone.
    static inline int modeGame = kBaby;

    // Speed pairs per mode; nothing in the game reads them, the clown's trees may.
    static constexpr Jollock babyJollock{1.0f, 1.8f};
    static constexpr Jollock adultJollock{2.0f, 2.4f};
    static constexpr Jollock nightmareJollock{3.0f, 5.0f};
    static constexpr Jollock ghostJollock{1.0f, 1.8f};

    // Back to the value of program start (tests and the scenario runner only).
    static void ResetStatics();
};

}  // namespace game
