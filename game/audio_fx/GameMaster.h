#pragma once
// Keeps one object alive across scene loads: the first GameMaster registers and
// survives; a later one (in a later scene) removes its own object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameMaster : public nh::Component {
public:
    static inline nh::Ref<GameMaster> instance;

    void onCreate() override;

    static void ResetStatics() { instance.reset(); }
};

}  // namespace game
