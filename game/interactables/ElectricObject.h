#pragma once
// A device the player switches with the interact button, only while the fuse box
// has power (and, if it needs one, while its item is current). Its target objects
// are active exactly while it is on. Its switchSound, if set, clicks on the
// AudioSource of its object at every press, with power or without.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/IInteractable.h"

#include <string>
#include <vector>

namespace game {

class FuseController;

class ElectricObject : public nh::Component, public IInteractable {
public:
    bool isOn = false;
    std::string textMessage;    // used without power
    std::string textMessage2;   // used without its item
    int ID = -1;                // the item it needs; -1: none
    std::vector<nh::Ref<nh::SceneObject>> tartgetObject;
    nh::ClipRef switchSound;    // none: silent

    void Interact() override;
    void onStart() override;
    virtual void Subcribe();
    virtual void SwitchOnOff();

    bool hasElectric() const { return isHaveElectric; }

protected:
    bool isHaveElectric = false;  // mirror of the fuse box's power
    nh::Ref<FuseController> fuseController;
};

}  // namespace game
