#pragma once
// What the banner components share: a banner at the top of the screen (smart
// type) while the component is enabled; disabling any of them hides the banner,
// whoever showed it. A component destroyed with its scene is disabled first, so
// a scene change hides the banner.
#include "engine/core/Component.h"

namespace game {

class BannerPlacement : public nh::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
