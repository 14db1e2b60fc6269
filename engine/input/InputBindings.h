#pragma once
// Named actions ("Interact", "Pause"...) bound to one key and one gamepad button
// each. The game defines its actions with their defaults; a binding the player
// changed is kept in the preference store ("Key.<action>", "Pad.<action>", texts)
// and read back when the action is defined again, in this run or the next.
//
// A key or button serves one action at most: a rebind onto a control that
// another action uses is refused with a message, and nothing changes.
#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nh {

class World;

struct InputAction {
    std::string name;
    std::string label;  // what the controls panel shows
    std::string key, button;  // in use; empty: none
    std::string defaultKey, defaultButton;
};

class InputBindings : public EngineSystem {
public:
    explicit InputBindings(World& world) : world_(&world) {}

    // Adds the action (or updates its label and defaults), taking a stored binding
    // over the default. Actions keep the order of their first definition.
    void define(const std::string& name, const std::string& label, const std::string& defaultKey,
                const std::string& defaultButton);
    const std::vector<InputAction>& actions() const { return actions_; }
    const InputAction* find(const std::string& name) const;

    // The action's key or gamepad button: held now, down or up this frame. An
    // action never defined is never pressed.
    bool held(const std::string& name) const;
    bool down(const std::string& name) const;
    bool up(const std::string& name) const;

    // The first caller of the frame gets true for an action that went down, later
    // callers false: one press works one on-screen control.
    bool claim(const std::string& name);

    // An axis made of actions: -1 while a negative action is held, 1 while a positive
    // one is, 0 for both or neither. An axis not defined here is Input's key axis.
    void defineAxis(const std::string& axis, std::vector<std::string> negative, std::vector<std::string> positive);
    float axis(const std::string& name) const;

    // While a controls panel waits for a new key, presses choose it and act on nothing.
    void setListening(bool on) { listening_ = on; }
    bool listening() const { return listening_; }

    // An empty string when bound; otherwise why not ("Q is already used by Hide").
    std::string rebindKey(const std::string& name, const std::string& key);
    std::string rebindButton(const std::string& name, const std::string& button);
    // Every action back to its defaults; the stored bindings are removed.
    void resetDefaults();

    // The control to show for the action on the device used last: "E", "A";
    // empty for touch or when the device has no control for it.
    std::string prompt(const std::string& name) const;
    static std::string keyLabel(const std::string& key);
    static std::string buttonLabel(const std::string& button);

private:
    InputAction* findMutable(const std::string& name);
    const Input& input() const;

    World* world_;
    std::vector<InputAction> actions_;
    std::map<std::string, std::int64_t> claimedFrame_;
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> axes_;
    bool listening_ = false;
};

}  // namespace nh
