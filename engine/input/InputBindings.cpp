/*
 * Answers questions about named actions by looking up each action's key and gamepad button and
 * asking Input about them. The action table is filled by define(), which lets a stored choice
 * override the default, and rebinding updates the table and the preference store together. The
 * per-frame queries read the table alone, and claim() and axis() are built on top of them. Actions
 * must be defined before they are queried or rebound: an unknown name reads as not pressed, and
 * rebinding it returns a message.
 */
#include "engine/input/InputBindings.h"

#include "engine/core/World.h"
#include "engine/store/Preferences.h"

#include <cctype>

namespace nh {

namespace {

// The prefixes keep an action's two bindings apart in the store: "Jump" uses "Key.Jump" and
// "Pad.Jump". Changing a prefix would leave saved bindings unread.
std::string keyStoreKey(const std::string& action) { return "Key." + action; }
std::string padStoreKey(const std::string& action) { return "Pad." + action; }

std::string capitalised(std::string s) {
    bool start = true;
    for (char& c : s) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A space makes the next character a word start, so "left shift" becomes "Left Shift".
        start = c == ' ';
    }
    return s;
}

}  // namespace

const Input& InputBindings::input() const { return world_->system<Input>(); }

void InputBindings::define(const std::string& name, const std::string& label, const std::string& defaultKey,
                           const std::string& defaultButton) {
    PreferenceStore& store = world_->system<Preferences>().store();
    InputAction* a = findMutable(name);
    if (!a) {
        actions_.push_back({name, label, defaultKey, defaultButton, defaultKey, defaultButton});
        // Taken after push_back, which may reallocate the vector. For the same reason, a pointer
        // from find() should not be kept across a define() of a new action.
        a = &actions_.back();
    } else {
        a->label = label;
        a->defaultKey = defaultKey;
        a->defaultButton = defaultButton;
    }
    // Read again on each definition, so the stored choice wins even when the defaults have just
    // changed. Nothing is written to the store here.
    a->key = store.hasKey(keyStoreKey(name)) ? store.getString(keyStoreKey(name)) : defaultKey;
    a->button = store.hasKey(padStoreKey(name)) ? store.getString(padStoreKey(name)) : defaultButton;
}

const InputAction* InputBindings::find(const std::string& name) const {
    for (auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

InputAction* InputBindings::findMutable(const std::string& name) {
    // Casting const away is allowed because this method is non-const, so the action belongs to an
    // object that may be modified.
    return const_cast<InputAction*>(static_cast<const InputBindings*>(this)->find(name));
}

bool InputBindings::held(const std::string& name) const {
    const Input& in = input();
    if (!in.anyKeyOrPadButtonHeld()) return false;  // most frames: no look-up by name
    const InputAction* a = find(name);
    if (!a) return false;
    // An empty name means no control is bound, so that half is skipped. Input normalises the key
    // name but compares the button name exactly.
    return (!a->key.empty() && in.getKey(a->key)) || (!a->button.empty() && in.getPadButton(a->button));
}

bool InputBindings::down(const std::string& name) const {
    const Input& in = input();
    if (!in.anyKeyOrPadButtonDown()) return false;  // most frames: no look-up by name
    const InputAction* a = find(name);
    if (!a) return false;
    return (!a->key.empty() && in.getKeyDown(a->key)) || (!a->button.empty() && in.getPadButtonDown(a->button));
}

bool InputBindings::up(const std::string& name) const {
    const Input& in = input();
    if (!in.anyKeyOrPadButtonUp()) return false;  // most frames: no look-up by name
    const InputAction* a = find(name);
    if (!a) return false;
    return (!a->key.empty() && in.getKeyUp(a->key)) || (!a->button.empty() && in.getPadButtonUp(a->button));
}

// down() stays true for the whole frame, so the frame number of the last claim tells callers
// apart. In frame 10 the first call stores 10 and wins and a second finds 10 and fails; a press in
// frame 25 overwrites it and wins again.
bool InputBindings::claim(const std::string& name) {
    if (listening_ || !down(name)) return false;
    const std::int64_t frame = world_->time().frameCount();
    auto [it, fresh] = claimedFrame_.try_emplace(name, frame);
    if (!fresh && it->second == frame) return false;
    it->second = frame;
    return true;
}

void InputBindings::defineAxis(const std::string& axis, std::vector<std::string> negative,
                               std::vector<std::string> positive) {
    // The lists hold action names, not keys, so the axis follows any rebinding.
    axes_[axis] = {std::move(negative), std::move(positive)};
}

float InputBindings::axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return input().getAxis(name);
    const auto anyHeld = [this](const std::vector<std::string>& actions) {
        for (const auto& a : actions)
            if (held(a)) return true;
        return false;
    };
    // The pair is stored as negative, positive. With both sides held this is 1 - 1 = 0.
    return (anyHeld(it->second.second) ? 1.f : 0.f) - (anyHeld(it->second.first) ? 1.f : 0.f);
}

std::string InputBindings::rebindKey(const std::string& name, const std::string& key) {
    InputAction* a = findMutable(name);
    if (!a) return "There is no action " + name;
    if (key.empty()) return "No key was pressed";
    // The whole table is checked before anything changes, so a refusal leaves both table and store
    // as they were. The action's own key is no conflict. Names are compared exactly, so pass them
    // in the form Input::keysDown() gives.
    for (auto& other : actions_)
        if (other.name != name && other.key == key) return keyLabel(key) + " is already used by " + other.label;
    a->key = key;
    world_->system<Preferences>().store().setString(keyStoreKey(name), key);
    return {};
}

std::string InputBindings::rebindButton(const std::string& name, const std::string& button) {
    InputAction* a = findMutable(name);
    if (!a) return "There is no action " + name;
    if (button.empty()) return "No button was pressed";
    // Compared with other buttons only: the key "a" and the gamepad button "a" can serve different
    // actions.
    for (auto& other : actions_)
        if (other.name != name && other.button == button)
            return buttonLabel(button) + " is already used by " + other.label;
    a->button = button;
    world_->system<Preferences>().store().setString(padStoreKey(name), button);
    return {};
}

void InputBindings::resetDefaults() {
    PreferenceStore& store = world_->system<Preferences>().store();
    for (auto& a : actions_) {
        a.key = a.defaultKey;
        a.button = a.defaultButton;
        // The entries are deleted instead of overwritten with the defaults, so a later define()
        // with new defaults takes effect.
        store.deleteKey(keyStoreKey(a.name));
        store.deleteKey(padStoreKey(a.name));
    }
}

std::string InputBindings::prompt(const std::string& name) const {
    const InputAction* a = find(name);
    if (!a) return {};
    // An action with no control on that device gives an empty label, since both label functions
    // return empty text for an empty name.
    switch (input().lastDevice()) {
    case InputDevice::Gamepad: return buttonLabel(a->button);
    case InputDevice::KeyboardMouse: return keyLabel(a->key);
    case InputDevice::Touch: return {};
    }
    return {};
}

// Names with a customary short form are handled first and the rest are capitalised: "e" gives "E",
// "tab" gives "Tab".
std::string InputBindings::keyLabel(const std::string& key) {
    if (key.empty()) return {};
    if (key == "escape") return "Esc";
    if (key == "return") return "Enter";
    if (key == "left ctrl") return "Ctrl";
    return capitalised(key);
}

std::string InputBindings::buttonLabel(const std::string& button) {
    if (button.empty()) return {};
    if (button == "left trigger") return "LT";
    if (button == "right trigger") return "RT";
    if (button == "left shoulder") return "LB";
    if (button == "right shoulder") return "RB";
    if (button == "left stick") return "LS";
    if (button == "right stick") return "RS";
    // rfind with position 0 tests for the prefix, and 5 is its length: "dpad up" leaves "up" and
    // gives "D-pad Up".
    if (button.rfind("dpad ", 0) == 0) return "D-pad " + capitalised(button.substr(5));
    return capitalised(button);
}

}  // namespace nh
