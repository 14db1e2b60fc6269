#include "engine/ui/UiTypes.h"

#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace nh::ui {

void registerUiTypes(content::Registry& r) {
    r.enumeration<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
    r.enumeration<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    r.enumeration<SliderDirection>("SliderDirection",
                                   {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.enumeration<LayoutDirection>("LayoutDirection", {{"Horizontal", 0}, {"Vertical", 1}, {"Grid", 2}});
    r.enumeration<AxisOptions>("AxisOptions", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});

    r.asset<Sprite>("Sprite").field("name", &Sprite::name_).field("size", &Sprite::size_);

    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    r.component<Canvas>("Canvas")
        .field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha_)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    r.component<Widget>("Widget").field("raycastTarget", &Widget::raycastTarget);
    r.component<Image>("Image")
        .base<Widget>()
        .field("sprite", &Image::sprite)
        .field("overrideSprite", &Image::overrideSprite)
        .field("color", &Image::color)
        .field("type", &Image::type)
        .field("fillAmount", &Image::fillAmount_);
    r.component<Text>("Text")
        .base<Widget>()
        .field("text", &Text::text_)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
    r.component<InputField>("InputField")
        .base<Widget>()
        .field("text", &InputField::text_)
        .field("characterLimit", &InputField::characterLimit_)
        .field("interactable", &InputField::interactable)
        .field("textColor", &InputField::textColor)
        .field("fontSize", &InputField::fontSize)
        .method("SetText", &InputField::setText);
    r.component<Button>("Button")
        .base<Widget>()
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .method("Click", &Button::click);
    r.component<Slider>("Slider")
        .base<Widget>()
        .field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("value", &Slider::value_)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .method("SetValue", &Slider::setValue);
    r.component<LayoutGroup>("LayoutGroup")
        .field("direction", &LayoutGroup::direction)
        .field("padding", &LayoutGroup::padding)
        .field("spacing", &LayoutGroup::spacing)
        .field("cellSize", &LayoutGroup::cellSize)
        .field("columns", &LayoutGroup::columns);
    r.component<FixedJoystick>("FixedJoystick")
        .base<Widget>()
        .field("handleRange", &FixedJoystick::handleRange)
        .field("deadZone", &FixedJoystick::deadZone)
        .field("axisOptions", &FixedJoystick::axisOptions)
        .field("useKeyboard", &FixedJoystick::useKeyboard);
    r.component<ButtonShortcut>("ButtonShortcut")
        .field("action", &ButtonShortcut::action)
        .field("showPrompt", &ButtonShortcut::showPrompt);
}

}  // namespace nh::ui
