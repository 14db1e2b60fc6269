/*
 * Enables or disables the keypad canvas, and does nothing when the reference yields no canvas.
 */
#include "game/interactables/CanvasInteract.h"

#include "engine/ui/Canvas.h"

namespace game {

void CanvasInteract::CanvasOn() {
    if (nh::Canvas* c = keyPadCanvas.get()) c->setEnabled(true);
}

void CanvasInteract::CanvasOff() {
    if (nh::Canvas* c = keyPadCanvas.get()) c->setEnabled(false);
}

}  // namespace game
