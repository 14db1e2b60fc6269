#pragma once
// The game's named actions with their default key and gamepad button (see
// docs/controls.md). Each scene that takes keys carries one GameActions; defining
// the actions again keeps whatever the player rebound.
#include "engine/core/Component.h"

#include <string_view>

namespace nh {
class InputBindings;
}

namespace game {

struct GameActionDefault {
    std::string_view name, label, key, button;
};

class GameActions : public nh::Component {
public:
    static constexpr std::string_view MoveForward = "Move Forward";
    static constexpr std::string_view MoveBack = "Move Back";
    static constexpr std::string_view MoveLeft = "Move Left";
    static constexpr std::string_view MoveRight = "Move Right";
    // The arrow keys: a second key for each way.
    static constexpr std::string_view MoveForwardToo = "Move Forward Too";
    static constexpr std::string_view MoveBackToo = "Move Back Too";
    static constexpr std::string_view MoveLeftToo = "Move Left Too";
    static constexpr std::string_view MoveRightToo = "Move Right Too";
    static constexpr std::string_view Interact = "Interact";
    static constexpr std::string_view Hide = "Hide";
    static constexpr std::string_view Pause = "Pause";
    static constexpr std::string_view Next = "Next";
    static constexpr std::string_view Skip = "Skip";
    static constexpr std::string_view Run = "Run";
    static constexpr std::string_view RunToo = "Run Too";  // either trigger runs
    static constexpr std::string_view Jump = "Jump";
    static constexpr std::string_view PreviousItem = "Previous Item";
    static constexpr std::string_view NextItem = "Next Item";

    static const GameActionDefault kDefaults[];
    static const int kDefaultCount;

    // "Item 1".."Item 9": the action choosing the n-th icon of the bar.
    static std::string ItemAction(int n);
    // Defines every action, and the "Horizontal" and "Vertical" axes from the move actions.
    static void Define(nh::InputBindings& bindings);

    void onCreate() override;
};

}  // namespace game
