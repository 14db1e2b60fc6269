/*
 * Fills the content registry with the interface's names: enumerators and their numbers, the sprite
 * asset, the components with their fields and callable methods, and a loader for picture textures.
 * A field's name is tied to its value by a member pointer. The loader checks a path at once but
 * leaves the painting until the texture's pixels are read, when SpriteGenerator supplies them.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture.h"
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
#include "engine/ui/Spin.h"
#include "engine/ui/SpriteGenerator.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace nh::ui {

// The strings are the names scene files use: a C++ member can be renamed freely, but changing its
// string breaks the files that spell it.
void registerUiTypes(content::Registry& r) {
    // The numbers stand for the enumerators' values, so reordering an enum means changing its list
    // as well.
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

    // Registered once here; the types below that name Widget as their base do not list
    // raycastTarget again.
    r.component<Widget>("Widget").field("raycastTarget", &Widget::raycastTarget);
    r.component<Image>("Image")
        .base<Widget>()
        .field("sprite", &Image::sprite)
        .field("overrideSprite", &Image::overrideSprite)
        .field("color", &Image::color)
        .field("type", &Image::type)
        .field("rotation", &Image::rotation)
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
    // The limits and the value are bound as data members, so writing them through these fields
    // does not run setValue; the "SetValue" method does.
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
    r.component<Spin>("Spin").field("speed", &Spin::speed);
    // Material pictures drawn like sprite pictures: "picture://painting_girl_crying"
    // (256 x 256) or "picture://painting_girl_crying@192x256"; stretched once over each face.
    r.generatedAssets<Texture>("picture", [](const std::string& path, std::string& error) -> TextureRef {
        // Without an '@' the whole path is the picture's name and the size stays 256 x 256.
        std::string name = path;
        int w = 256, h = 256;
        // In "painting_girl_crying@192x256" the '@' is at index 20: the 20 characters before it
        // become the name, and the size is read from index 21.
        if (const auto at = path.find('@'); at != std::string::npos) {
            name = path.substr(0, at);
            // Both numbers must be read. "@192" yields only one, so both sizes become 0 and the
            // range check below turns the path down.
            if (std::sscanf(path.c_str() + at + 1, "%dx%d", &w, &h) != 2) w = h = 0;
        }
        const auto& names = SpriteGenerator::names();
        // Name and size are checked now because painting happens later, when this loader's `error`
        // can no longer be set. Each side must be 1 to 2048, so 2048x2048 passes and 2049x10 does
        // not.
        if (std::find(names.begin(), names.end(), name) == names.end() || w <= 0 || h <= 0 || w > 2048 || h > 2048) {
            error = "no picture \"" + path + "\" (a picture name, optionally @<width>x<height> up to 2048)";
            return nullptr;
        }
        // Painted when first drawn, like the surface textures.
        auto tex = Texture::make("picture://" + path, 0, 0);
        // The texture was made as 0 x 0; its real size is handed over here. The lambda holds
        // copies of name, w and h because it runs after this loader has returned, when references
        // to its locals would dangle.
        tex->paintOnRead(w, h, [name, w, h] {
            // When the generator has no pixels to give, the painter returns an empty buffer.
            auto px = SpriteGenerator::standard().pixels(name, w, h);
            return px ? px->rgba : std::vector<std::uint8_t>{};
        });
        tex->setTiles(false);
        return tex;
    });
    r.component<ButtonShortcut>("ButtonShortcut")
        .field("action", &ButtonShortcut::action)
        .field("showPrompt", &ButtonShortcut::showPrompt);
}

}  // namespace nh::ui
