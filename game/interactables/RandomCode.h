#pragma once
// Draws a fresh four-digit code (1000 to 9998) when the scene starts, gives it to
// its keypad and shows it one digit per display, thousands first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class CodeNumber;
class KeyPadController;

class RandomCode : public nh::Component {
public:
    std::vector<nh::Ref<CodeNumber>> codeNumbers;  // most significant digit first
    nh::Ref<KeyPadController> padController;       // may be empty

    void onStart() override;

    // A code between 1000 and 9998 (9999 never comes up), from the world's random source.
    static int DrawCode();

private:
    void GenerateCode();
};

}  // namespace game
