#pragma once
// A note: using it opens the note screen with its text, as often as the player likes.
#include "engine/core/Ref.h"
#include "game/interactables/InteractableObject.h"

#include <string>

namespace game {

class CanvasPaper;

class Paper : public InteractableObject {
public:
    nh::Ref<CanvasPaper> canvasPaper;  // looked up at start
    std::string message;

    void onStart() override;
    void Use() override;
};

}  // namespace game
