/*
 * Holds the default bindings as one table and feeds it to the input system when the component is
 * created. Define turns each row into an action, then builds the two movement axes from action
 * names rather than keys, so the axes follow a rebound key.
 */
#include "game/core/GameActions.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

#include <string>
#include <vector>

namespace game {

// Columns are action name, label shown, key and gamepad button; an empty string means no default
// on that device. The item rows spell out the names that ItemAction builds, so both must change
// together.
const GameActionDefault GameActions::kDefaults[] = {
    {MoveForward, "Move forward", "w", ""},
    {MoveBack, "Move back", "s", ""},
    {MoveLeft, "Move left", "a", ""},
    {MoveRight, "Move right", "d", ""},
    {MoveForwardToo, "Move forward (2nd)", "up", ""},
    {MoveBackToo, "Move back (2nd)", "down", ""},
    {MoveLeftToo, "Move left (2nd)", "left", ""},
    {MoveRightToo, "Move right (2nd)", "right", ""},
    {Interact, "Interact", "e", "a"},
    {Hide, "Hide / leave", "q", "b"},
    {Pause, "Pause / back", "escape", "start"},
    {Next, "Next line", "return", "x"},
    {Skip, "Skip dialog", "tab", "y"},
    {Run, "Run", "left shift", "left trigger"},
    {RunToo, "Run (2nd)", "right shift", "right trigger"},
    {Jump, "Jump", "space", "right shoulder"},
    {PreviousItem, "Previous item", "", "dpad left"},
    {NextItem, "Next item", "", "dpad right"},
    {"Item 1", "Item 1", "1", ""},
    {"Item 2", "Item 2", "2", ""},
    {"Item 3", "Item 3", "3", ""},
    {"Item 4", "Item 4", "4", ""},
    {"Item 5", "Item 5", "5", ""},
    {"Item 6", "Item 6", "6", ""},
    {"Item 7", "Item 7", "7", ""},
    {"Item 8", "Item 8", "8", ""},
    {"Item 9", "Item 9", "9", ""},
};
// Computed here because the header declares the array without a size; a new row is counted by
// itself.
const int GameActions::kDefaultCount = static_cast<int>(std::size(kDefaults));

// ItemAction(3) gives "Item 3". The number is not checked, and only 1 to 9 have a row in the
// table.
std::string GameActions::ItemAction(int n) { return "Item " + std::to_string(n); }

void GameActions::Define(nh::InputBindings& bindings) {
    for (const auto& d : kDefaults)
        bindings.define(std::string(d.name), std::string(d.label), std::string(d.key), std::string(d.button));
    // Copies the names into owned strings, since the axis lists are vectors of std::string and the
    // constants are views.
    const auto names = [](std::string_view a, std::string_view b) {
        return std::vector<std::string>{std::string(a), std::string(b)};
    };
    // Each axis takes two opposing lists, left before right and back before forward; swapping them
    // would reverse the movement. Both keys for a direction are in the same list, so either one
    // drives it.
    bindings.defineAxis("Horizontal", names(MoveLeft, MoveLeftToo), names(MoveRight, MoveRightToo));
    bindings.defineAxis("Vertical", names(MoveBack, MoveBackToo), names(MoveForward, MoveForwardToo));
}

void GameActions::onCreate() {
    Define(world().system<nh::InputBindings>());
    // Space jumps through the Jump action, which the player can rebind; the virtual
    // button stays for on-screen controls that press it directly.
    world().system<nh::Input>().defineButton("Jump", {});
}

}  // namespace game
