#pragma once
// The game's entry point for an advert on demand. It shows nothing: it only
// writes "Show ads" to the log.
#include "engine/core/Component.h"

namespace game {

class AdsManager : public nh::Component {
public:
    void ShowAds();
};

}  // namespace game
