#pragma once
// A dialog's sentences, in the order they are shown (a data asset).
#include "game/screens/Sentence.h"

#include <vector>

namespace game {

struct DialogData {
    std::vector<Sentence> sentences;
};

}  // namespace game
