#pragma once
// A one-line text entry field. Its text never holds more than characterLimit
// characters when the limit is above 0 (0: no limit): setting a longer text keeps
// the first characterLimit characters, and lowering the limit cuts the text.
// A tap on the field focuses it; while focused, typed text (Input::inputString)
// is appended within the limit and "backspace" removes the last character.
#include "engine/input/PointerEvent.h"
#include "engine/render/Color.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/ValueEvent.h"
#include "engine/ui/Widget.h"

#include <string>

namespace nh {

class InputField : public Widget, public PointerHandler {
public:
    bool interactable = true;
    ValueEvent<std::string> onValueChanged;  // after each change of the text
    ValueEvent<std::string> onEndEdit;       // when focus is lost
    Color textColor = colors::black;
    int fontSize = 24;

    const std::string& text() const { return text_; }
    void setText(std::string t);

    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);  // negative values count as 0

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();

    void onCreate() override;
    void onPointerDown(const PointerEvent& e) override;
    void onUpdate() override;
    void onDisable() override;

private:
    friend void ui::registerUiTypes(content::Registry&);
    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace nh
