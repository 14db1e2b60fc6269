#pragma once
// The note screen: shows the text of a note until the player closes it. Opening
// a note neither pauses the game nor stops the player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class Text;
class Canvas;
class Button;
}  // namespace nh

namespace game {

class CanvasPaper : public nh::Component {
public:
    nh::Ref<nh::Canvas> canvasParent;  // empty: the canvas on this object
    nh::Ref<nh::Text> textMessage;
    nh::Ref<nh::Button> closeButton;   // runs ClosePaper when clicked

    void onStart() override;

    // Opens the note screen with `text` (replacing any text already shown).
    void ShowPaper(const std::string& text);
    void ClosePaper();
};

}  // namespace game
