#pragma once
// Initialises the ads package when it starts; the last one created is `instance`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AdsBootController : public nh::Component {
public:
    static inline nh::Ref<AdsBootController> instance;

    void onCreate() override;
    void onStart() override;

    static void ResetStatics() { instance.reset(); }
};

}  // namespace game
