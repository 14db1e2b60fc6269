#pragma once
// The ears of the scene, on the active camera's object. The most recently
// enabled listener hears; its object's position and facing place the sound.
#include "engine/core/Component.h"

namespace nh {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace nh
