#pragma once
// The settings panel: hidden when it starts; its close button resumes the game.
// Showing and hiding the canvas is wired in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nh {
class Canvas;
class Button;
}  // namespace nh

namespace game {

class GameController;

class CanvasSetting : public nh::Component {
public:
    nh::Ref<nh::Canvas> settingCanvas;
    nh::Ref<nh::Button> closebutton;
    nh::Ref<GameController> gameController;
    nh::Ref<nh::Button> yes;  // no action of the game is bound to it

    void onStart() override;

private:
    void CloseSetting();
};

}  // namespace game
