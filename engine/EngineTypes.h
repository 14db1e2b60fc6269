#pragma once
// Registers the engine's own component and asset types (audio, physics, render,
// ui, navigation, behaviour trees) by calling each facility's registration
// function, and adds the scene tasks to the behaviour-tree task registry. Called
// by the app and by tests, together with game::registerGameTypes. The top of the
// engine: no facility includes it.

namespace nh::content {

class Registry;

void registerEngineTypes(Registry& registry);

}  // namespace nh::content
