#pragma once
// A banner while this component is enabled (see BannerPlacement).
#include "game/monetization/BannerPlacement.h"

namespace game {

class bannintro : public BannerPlacement {};

}  // namespace game
