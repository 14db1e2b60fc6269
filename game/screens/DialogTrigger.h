#pragma once
// Starts a dialog over the level: the level fades to black, then the dialog scene
// is added and the game's interface is hidden ("In"). The level is not paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class CanvasGroup;
}

namespace game {

class DialogTrigger : public nh::Component {
public:
    nh::Ref<nh::CanvasGroup> parentCanvasGroup;
    std::string nameSceneDialog;

    void StartDialog();
    void DisableGameCanvas();
};

}  // namespace game
