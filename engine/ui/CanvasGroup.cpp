/*
 * Clamps a group's alpha to 0..1, both when set and at creation.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace nh {

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }

void CanvasGroup::onCreate() { setAlpha(alpha_); }

}  // namespace nh
