#pragma once
// The advert countdown's two periods, in real-time seconds. The last GameConfig
// created is the one in force.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameConfig : public nh::Component {
public:
    int timeCountDownShowAds = 180;  // period of the rewarded-video request
    int timeCountShowNotify = 180;   // period of the advert notice
    static inline nh::Ref<GameConfig> instance;

    void onCreate() override;

    static void ResetStatics() { instance.reset(); }
};

}  // namespace game
