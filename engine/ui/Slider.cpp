/*
 * Keeps a number inside a range and maps pointer positions onto it. Pointer input becomes a
 * fraction of the range, then a value, and reaches set(), which stores and notifies only on a real
 * change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace nh {

float Slider::clampValue(float v) const {
    // The bounds may be given in reverse order, and std::clamp needs the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN would pass through the clamp and, never equal to itself, count as a change each time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range: in 0.4..2.6, the value 2.6 rounds to 3 and is brought back to
    // 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setValue(float v) { set(v, true); }

void Slider::onCreate() {
    value_ = clampValue(value_);  // a scene file may have written a value outside the range
    Widget::onCreate();
}
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

// Works for reversed bounds too: min 10, max 0 and t 0.25 give 7.5, which normalizedValue() turns
// back into 0.25.
void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

bool Slider::isInteractable() const { return interactable && isActiveAndEnabled() && groupsInteractable(); }

void Slider::setFromPointer(glm::vec2 p) {
    const Rect r = screenRect();
    float t = 0.f;
    switch (direction) {
    // For a rectangle starting at x 100 and 200 wide, a pointer at 150 gives 0.25 here and 0.75
    // from right to left.
    case SliderDirection::LeftToRight: t = r.size.x > 0 ? (p.x - r.min.x) / r.size.x : 0.f; break;
    case SliderDirection::RightToLeft: t = r.size.x > 0 ? (r.max().x - p.x) / r.size.x : 0.f; break;
    case SliderDirection::BottomToTop: t = r.size.y > 0 ? (p.y - r.min.y) / r.size.y : 0.f; break;
    case SliderDirection::TopToBottom: t = r.size.y > 0 ? (r.max().y - p.y) / r.size.y : 0.f; break;
    }
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace nh
