#include "game/core/GameActions.h"

#include "engine/core/World.h"
#include "engine/input/InputBindings.h"

#include <string>

namespace game {

const GameActionDefault GameActions::kDefaults[] = {
    {Interact, "Interact", "e", "a"},
    {Hide, "Hide / leave", "q", "b"},
    {Pause, "Pause / back", "escape", "start"},
    {Next, "Next line", "return", "x"},
    {Skip, "Skip dialog", "tab", "y"},
    {Run, "Run", "left shift", "left trigger"},
    {RunToo, "Run (second control)", "right shift", "right trigger"},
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
const int GameActions::kDefaultCount = static_cast<int>(std::size(kDefaults));

std::string GameActions::ItemAction(int n) { return "Item " + std::to_string(n); }

void GameActions::Define(nh::InputBindings& bindings) {
    for (const auto& d : kDefaults)
        bindings.define(std::string(d.name), std::string(d.label), std::string(d.key), std::string(d.button));
}

void GameActions::onCreate() { Define(world().system<nh::InputBindings>()); }

}  // namespace game
