#pragma once
// A slider: a value kept within minValue..maxValue (rounded when wholeNumbers is
// set). Changing the value to a different one runs the onValueChanged listeners
// with the new value; setting it while no listener is bound runs nothing, and
// setValueWithoutNotify never does. Dragging a pointer across the slider's
// rectangle sets the value from the pointer's position along it.
#include "engine/input/PointerEvent.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/ValueEvent.h"
#include "engine/ui/Widget.h"

namespace nh {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget, public PointerHandler {
public:
    bool interactable = true;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    ValueEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing a bound may move the value into the new range (and notify).
    void setMinValue(float v);
    void setMaxValue(float v);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool isInteractable() const;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onCreate() override;

private:
    friend void ui::registerUiTypes(content::Registry&);
    float clampValue(float v) const;
    void set(float v, bool notify);
    void setFromPointer(glm::vec2 screenPoint);

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
};

}  // namespace nh
