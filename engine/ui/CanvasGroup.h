#pragma once
// Settings for a whole subtree of widgets: an alpha multiplied into everything
// below it, whether the widgets below react (buttons, sliders, fields), and
// whether they catch taps at all (off: taps go to what lies beneath).
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace nh {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);  // kept in 0..1

    bool interactable = true;
    bool blocksRaycasts = true;

    void onCreate() override;

private:
    friend void ui::registerUiTypes(content::Registry&);
    float alpha_ = 1.f;
};

}  // namespace nh
