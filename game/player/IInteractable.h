#pragma once
// The role of a thing the player can act on with the interact button. Components
// that carry it derive from it beside nh::Component, and are found with
// object.getComponent<IInteractable>().

namespace game {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace game
