#pragma once
// One line of a dialog: who speaks (an index into the dialog's portraits) and what.
#include <string>

namespace game {

struct Sentence {
    int Character = 0;
    std::string sentence;
};

}  // namespace game
