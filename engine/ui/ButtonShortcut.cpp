/*
 * Turns an input action into a click on the Button of the same object and keeps that object's Text
 * showing label and prompt. Each update refreshes the text, then tests the press, whether the
 * button could be tapped, text focus and competing shortcuts before it claims the action and
 * clicks.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace nh {

void ButtonShortcut::onStart() {
    button_ = getComponent<Button>();
    text_ = getComponent<Text>();
    // A label set before start is kept; otherwise the Text supplies it.
    if (!labelSet_ && text_) label_ = text_->text();
    labelSet_ = true;
    shown_ = false;
    refreshText();
}

void ButtonShortcut::setLabel(std::string label) {
    if (labelSet_ && label == label_) return;
    label_ = std::move(label);
    labelSet_ = true;
    // Forces a rewrite, since refreshText() compares only the prompt and would miss a changed
    // label.
    shown_ = false;
    refreshText();
}

bool ButtonShortcut::usable() const {
    const Button* b = button_.get();
    if (!b || !b->isInteractable() || !b->visible()) return false;
    if (!b->groupsBlockRaycasts() || b->groupAlpha() <= 0.01f) return false;
    // Covered by a window on top (its dim catches the tap): the press is not for it.
    auto* self = const_cast<Button*>(b);
    const Widget* hit = world().system<UiSystem>().raycast(self->screenRect().center());
    return hit && (&hit->object() == &b->object() || hit->object().isDescendantOf(b->object()));
}

int ButtonShortcut::order() const {
    const Button* b = button_.get();
    const Canvas* c = b ? b->canvas() : nullptr;
    return c ? c->sortOrder : 0;
}

bool ButtonShortcut::winsPress() const {
    // Presses are rare, so the shared buttons are looked up only then.
    for (ButtonShortcut* other : world().findAll<ButtonShortcut>())
        if (other != this && other->action == action && other->usable() && other->order() > order()) return false;
    return true;
}

void ButtonShortcut::onUpdate() {
    auto& bindings = world().system<InputBindings>();
    if (showPrompt) refreshText();
    // The press is tested before usable(), so idle frames skip its raycast.
    if (action.empty() || !bindings.down(action) || bindings.listening() || !usable()) return;
    if (world().system<UiSystem>().focusedField()) return;  // typing in a field
    if (!winsPress() || !bindings.claim(action)) return;
    button_->click();
}

void ButtonShortcut::refreshText() {
    Text* t = text_.get();
    if (!t || !labelSet_) return;
    std::string prompt = showPrompt ? world().system<InputBindings>().prompt(action) : std::string();
    // Leaves the Text alone while the prompt is unchanged, as this can run every update.
    if (shown_ && prompt == prompt_) return;
    prompt_ = std::move(prompt);
    shown_ = true;
    // Label "Open" with prompt "E" gives "Open (E)".
    t->setText(prompt_.empty() ? label_ : label_ + " (" + prompt_ + ")");
}

}  // namespace nh
