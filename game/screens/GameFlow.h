#pragma once
// The ways out of a play, for buttons: back to the menu (the game resumes first,
// so the menu does not open paused) and quitting the program.
#include "engine/core/Component.h"

namespace game {

class GameFlow : public nh::Component {
public:
    void MainMenu();
    void Quit();
};

}  // namespace game
