#pragma once
// A pickable key: unlike other pickable things it keeps the layer the scene
// gave it, so it is focusable only where the scene puts it on a ray's layer.
#include "game/interactables/PickableObject.h"

namespace game {

class Key : public PickableObject {
public:
    void onStart() override;
};

}  // namespace game
