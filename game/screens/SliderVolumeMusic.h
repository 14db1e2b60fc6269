#pragma once
// The music-volume slider: applies the stored "Music" to the sound package's
// global music volume when it starts (storing the default on a first run),
// applies every change at once, and stores the value when Save runs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class Slider;
}

namespace game {

class SliderVolumeMusic : public nh::Component {
public:
    nh::Ref<nh::Slider> slider;
    std::string music = "Music";

    void onStart() override;
    void Save();
};

}  // namespace game
