/*
 * Edits a line of UTF-8 text while the field has focus. Typing and backspace both go through
 * setText(), which applies the limit and reports changes. Focus is kept in two places, the field's
 * own flag and the UiSystem's focused field, and the activate and deactivate calls update both.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace nh {

namespace {

// In UTF-8 every byte of a character after its first has the form 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Keeps the first `limit` characters (UTF-8 code points), never cutting one in half.
std::string firstCharacters(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        // A further character starts here, so the cut falls between characters: with limit 2,
        // "aéb" (4 bytes) is cut at byte 3 and gives "aé".
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

void dropLastCharacter(std::string& s) {
    while (!s.empty()) {
        const bool cont = isContinuation(static_cast<unsigned char>(s.back()));
        s.pop_back();
        if (!cont) break;
    }
}

}  // namespace

void InputField::setText(std::string t) {
    t = firstCharacters(t, characterLimit_);
    // Typing at the limit ends here, so listeners hear nothing when the text stays the same.
    if (t == text_) return;
    text_ = std::move(t);
    onValueChanged.invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
    if (characterLimit_ > 0) setText(text_);
}

void InputField::onCreate() {
    characterLimit_ = std::max(characterLimit_, 0);
    text_ = firstCharacters(text_, characterLimit_);  // as a scene file wrote them
    Widget::onCreate();
}

void InputField::activateInputField() {
    if (!interactable || !isActiveAndEnabled() || focused_) return;
    focused_ = true;
    world().system<UiSystem>().setFocusedField(this);
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that calls this again returns at the check above
    // and onEndEdit isn't repeated.
    focused_ = false;
    // Another field may hold the focus by now, and it must keep it.
    if (auto* ui = world().findSystem<UiSystem>(); ui && ui->focusedField() == this) ui->setFocusedField(nullptr);
    onEndEdit.invoke(text_);
}

void InputField::onPointerDown(const PointerEvent&) {
    if (interactable && groupsInteractable()) activateInputField();
}

void InputField::onUpdate() {
    if (!focused_) return;
    auto& in = world().system<Input>();
    if (in.getKeyDown("backspace") && !text_.empty()) {
        // Edits a copy, because setText() compares with text_ and would see no change if text_
        // were edited in place.
        std::string t = text_;
        dropLastCharacter(t);
        setText(std::move(t));
    }
    if (!in.inputString().empty()) setText(text_ + in.inputString());
    if (in.getKeyDown("return")) deactivateInputField();
}

void InputField::onDisable() { deactivateInputField(); }

}  // namespace nh
