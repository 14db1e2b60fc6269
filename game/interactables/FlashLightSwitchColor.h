#pragma once
// Tints the flashlight; called from scene actions.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace nh {
class Light;
}

namespace game {

class FlashLightSwitchColor : public nh::Component {
public:
    nh::Color normalColor = nh::colors::white;
    nh::Color redColor = nh::colors::red;
    nh::Ref<nh::Light> light;  // empty: the light on this object

    void onStart() override;
    void SetRedColor();
    void SetNormalColor();
};

}  // namespace game
