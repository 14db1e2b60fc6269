#include "engine/ui/Image.h"

#include <algorithm>

namespace nh {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void Image::onCreate() {
    setFillAmount(fillAmount_);  // a scene file may have written any number
    Widget::onCreate();
}

}  // namespace nh
