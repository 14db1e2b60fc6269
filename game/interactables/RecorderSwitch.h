#pragma once
// A sound recorder the player stops and starts with the interact button; it
// counts as on at start, so the first tap stops it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/IInteractable.h"

namespace nh {
class AudioSource;
}

namespace game {

class RecorderSwitch : public nh::Component, public IInteractable {
public:
    bool isOn = true;
    nh::Ref<nh::AudioSource> audioSource;  // on this object, found at start

    void onStart() override;
    void Interact() override;
};

}  // namespace game
