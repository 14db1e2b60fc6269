#pragma once
// A text that follows the text-size setting: its font size is the size it was
// given in the scene times GameSettings::TextSize, kept current each frame.
#include "engine/core/Component.h"

namespace game {

class ScaledText : public nh::Component {
public:
    void onStart() override;
    void onLateUpdate() override;

private:
    int base_ = 0;
    float applied_ = 0.f;
};

}  // namespace game
