#include "engine/ui/Image.h"

#include <algorithm>

namespace nh {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

}  // namespace nh
