#pragma once
// A light. Disabled lights (or lights on inactive objects) light nothing.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace nh {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = colors::white;
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;  // degrees, spot lights only
    bool shadows = false;   // spot lights only: the most important one casts shadows
    float flicker = 0.f;    // 0: steady; up to 1: how deep the lamp's intensity flickers
};

}  // namespace nh
