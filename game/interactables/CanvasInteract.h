#pragma once
// Shows and hides the on-screen keypad.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nh {
class Canvas;
}

namespace game {

class CanvasInteract : public nh::Component {
public:
    nh::Ref<nh::Canvas> keyPadCanvas;

    void CanvasOn();
    void CanvasOff();
};

}  // namespace game
