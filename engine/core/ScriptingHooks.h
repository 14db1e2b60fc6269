#pragma once
// What a scripted run needs from the game that the engine cannot know. The game
// fills these in when it registers its types (the registry holds them); the
// scenario runner calls them. Each may be left empty.
#include <functional>

namespace nh {

class SceneObject;
class World;

struct ScriptingHooks {
    // Starts the player's look again from its current pose after a scripted turn
    // (a look that keeps target rotations of its own would turn the player back).
    std::function<void(SceneObject& player)> resetLook;
    // The on-screen field a look drag presses on, or nullptr when there is none.
    std::function<SceneObject*(World& world)> touchField;
};

}  // namespace nh
