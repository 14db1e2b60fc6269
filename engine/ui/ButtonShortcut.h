#pragma once
// A key or gamepad button for an on-screen button: when the action (see
// engine/input/InputBindings.h) goes down, the button is clicked as a tap would
// click it, if it can be tapped now (active, interactable, on a shown canvas, not
// faded out or let through by a group, not covered by a window on top: a tap on
// its middle would reach it). When several shown buttons share the
// action, the one on the canvas with the highest sortOrder takes the press, so
// Escape closes the window on top before anything below it.
//
// With showPrompt, the button's Text reads "label (E)": the label with the
// control of the device used last (none for touch).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {

class Button;
class Text;

class ButtonShortcut : public Component {
public:
    std::string action;
    bool showPrompt = true;

    void onStart() override;
    void onUpdate() override;

    // The text without the prompt (taken from the Text at start when not set).
    const std::string& label() const { return label_; }
    void setLabel(std::string label);
    // Whether a press of the action would click the button now.
    bool usable() const;

private:
    int order() const;
    bool winsPress() const;
    void refreshText();

    Ref<Button> button_;
    Ref<Text> text_;
    std::string label_;
    std::string prompt_;
    bool labelSet_ = false;
    bool shown_ = false;
};

}  // namespace nh
