/*
 * Looks up the note screen once at start and hands it the message on each use, after the base
 * class has done its own part; without a screen, a use only logs a warning.
 */
#include "game/interactables/Paper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/screens/CanvasPaper.h"

namespace game {

void Paper::onStart() {
    InteractableObject::onStart();
    canvasPaper = nh::Ref<CanvasPaper>(world().findFirst<CanvasPaper>());
}

void Paper::Use() {
    InteractableObject::Use();
    if (CanvasPaper* screen = canvasPaper.get())
        screen->ShowPaper(message);
    else
        nh::log::warn("Paper {}: no CanvasPaper in the scene to show the note", object().name());
}

}  // namespace game
