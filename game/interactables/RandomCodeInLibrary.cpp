/*
 * Takes its code from RandomCode::DrawCode, so the same range applies, and passes the one value to
 * keypad and text. The two references are checked separately: without a keypad the text still
 * shows the code.
 */
#include "game/interactables/RandomCodeInLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/interactables/KeyPadController.h"
#include "game/interactables/RandomCode.h"

#include <string>

namespace game {

void RandomCodeInLibrary::onStart() {
    const int code = RandomCode::DrawCode();
    if (KeyPadController* pad = padController.get())
        pad->SetCode(code);
    else
        nh::log::warn("RandomCodeInLibrary {}: no padController; the code opens nothing", object().name());
    if (nh::TextMesh* text = textMesh.get()) text->setText(std::to_string(code));
}

}  // namespace game
