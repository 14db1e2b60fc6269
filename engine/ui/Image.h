#pragma once
// A picture on the screen: a sprite tinted by a colour (whose alpha fades it),
// optionally filled only in part (fillAmount 0..1, for progress bars). The
// override sprite, when set, is shown in place of the sprite.
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Widget.h"

namespace nh {

enum class ImageType { Simple, Filled };

class Image : public Widget {
public:
    SpriteRef sprite;
    SpriteRef overrideSprite;
    Color color = colors::white;
    ImageType type = ImageType::Simple;
    float rotation = 0.f;  // degrees, counter-clockwise about the rectangle's centre

    // The sprite shown: the override sprite if set, else the sprite.
    const SpriteRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // kept in 0..1

    void onCreate() override;

private:
    friend void ui::registerUiTypes(content::Registry&);
    float fillAmount_ = 1.f;
};

}  // namespace nh
