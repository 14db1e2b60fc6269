#pragma once
// Whether the player walks about or sits in a hiding place; stored as a whole number.

namespace game {

enum class PlayerState : int {
    Normal = 0,
    Hiding = 1,
};

}  // namespace game
