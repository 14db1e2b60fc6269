#pragma once
// Moves its object to the layer the clown looks at while the player walks about,
// and off it while the player hides.
#include "engine/core/Component.h"
#include "game/core/PlayerState.h"

#include <string>

namespace game {

class PlayerSettingLayer : public nh::Component {
public:
    static constexpr int kTargetLayer = 9;   // "Target": seen by the clown
    static constexpr int kNothingLayer = 0;  // "Default"

    std::string target = "Target";
    std::string nothing = "Default";

    void onStart() override;
    void Set(PlayerState x);
};

}  // namespace game
