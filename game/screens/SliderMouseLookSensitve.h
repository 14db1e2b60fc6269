#pragma once
// The look-sensitivity slider: applies the stored "Sensitive" to both look axes
// when it starts (storing the default on a first run), applies every change at
// once, and stores the value when Save runs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class Slider;
}

namespace game {

class SliderMouseLookSensitve : public nh::Component {
public:
    nh::Ref<nh::Slider> slider;
    std::string Sensitive = "Sensitive";

    void onStart() override;
    void Save();
};

}  // namespace game
