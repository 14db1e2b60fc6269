#pragma once
// How a door moves when it opens or closes.
#include <cstdint>

namespace game {

enum class DoorActionType : std::int32_t {
    Animation = 0,             // nothing moves it but the scene's OnOpen/OnClose actions
    LerpPosition = 1,          // the position routine
    LerpRotation = 2,          // the rotation routine
    LerpPositionRotation = 3,  // both, side by side
};

}  // namespace game
