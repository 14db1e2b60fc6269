#pragma once
// Shared part of the things the player uses with an item: the item they need,
// whether the use spends it, the use sound and the layer they move to.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class AudioSource;
}

namespace game {

class ItemBase : public nh::Component {
public:
    enum class Option { None = 0, Destroy = 1 };

    nh::Ref<nh::AudioSource> audioSource;  // replaced at start when onUseSound is set
    std::string textMessage;               // shown when the needed item is not current
    int ID = -1;                           // the item needed; -1: none
    int layerName = 21;                    // the layer the object moves to at start
    nh::ClipRef onUseSound;
    Option OnUseOption = Option::Destroy;  // Destroy: the needed item is used up

    void onStart() override;
    virtual void Use();
};

}  // namespace game
