/*
 * Draws one code at start and sends that same value to the keypad and the displays, so the number
 * shown is the number the keypad was given.
 */
#include "game/interactables/RandomCode.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/interactables/CodeNumber.h"
#include "game/interactables/KeyPadController.h"

#include <string>

namespace game {

int RandomCode::DrawCode() { return nh::world().random().range(1000, 9999); }

void RandomCode::onStart() { GenerateCode(); }

void RandomCode::GenerateCode() {
    const int code = DrawCode();
    if (KeyPadController* pad = padController.get()) pad->SetCode(code);
    const std::string text = std::to_string(code);
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
        // Code 4071 gives 4, 0, 7 and 1 for entries 0 to 3. With fewer displays, the remaining
        // digits are only logged.
        const int digit = text[i] - '0';
        if (i < codeNumbers.size())
            if (CodeNumber* display = codeNumbers[i].get()) display->SetNumber(digit);
        nh::log::info("{}", digit);
    }
}

}  // namespace game
